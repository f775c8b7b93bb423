#pragma once

#include <functional>
#include <string>
#include <vector>

class MiniGameRandom;
struct PairReaction;

namespace zo_directmatch {

// The opened elements new tiles are drawn from, each weighted by what it can
// still make with the others: every result of its reaction with a pool entry
// (itself included) counts 10 while the result is not in the pool and 3 once
// it is. An entry with weight 0 reacts with nothing here and is never drawn.
class ElementPool {
public:
    struct Entry {
        std::string name;
        int weight = 0;
        int cumulative = 0;
        bool excluded = false;
    };
    // The reaction of an ordered pair; null when none (kids-safe applied).
    using Lookup = std::function<const PairReaction*(const std::string&, const std::string&)>;

    void clear() { entries_.clear(); }
    // Appends the names not yet in the pool; when any was new, every weight
    // is computed again.
    void addNames(const std::vector<std::string>& names, const Lookup& lookup);
    void computeWeights(const Lookup& lookup);
    // A name by weight (one draw of `random`); empty when nothing can be drawn.
    std::string draw(MiniGameRandom& random);
    bool contains(const std::string& name) const;
    const Entry* find(const std::string& name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace zo_directmatch
