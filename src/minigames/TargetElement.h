#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IMTGame;
class MiniGameRandom;
class PairTable;
struct PairReaction;

// The bonus target of the falling-element game: an element two reactions away
// from the found ones, announced by "e_mt_bonus_ele"; empty when there is none.
class TargetElement {
public:
    explicit TargetElement(IMTGame* game) : game_(game) {}
    virtual ~TargetElement() = default;

    // Chooses a new target among the candidates (empty when none) and
    // announces it. `kidsSafe` keeps only records whose results are all in
    // the element table.
    void chooseTarget(const PairTable& pairs, bool kidsSafe, MiniGameRandom& random);
    std::vector<std::string> collectCandidates(const PairTable& pairs, bool kidsSafe) const;
    bool isPairUsable(const PairReaction& pair, bool kidsSafe) const;
    void sendBonusEvent() const;

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int32_t getPassCount() const { return passCount_; }

private:
    std::string name_;
    int32_t passCount_ = 2;
    IMTGame* game_ = nullptr;
};
