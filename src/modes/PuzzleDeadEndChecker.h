#pragma once

#include "model/Game.h"
#include "model/LogicReactionInfo.h"
#include "modes/PuzzleSearchState.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PuzzleGame;

// Whether the target of a puzzle can still be made from the units held, in
// how many reactions at least, and which reaction starts such a shortest way:
// a bounded breadth-first search over the episode's reduced reaction list.
// Its answers are the puzzle's progress and hint; a search that finds no way
// is a dead end, whose remaining count is frozen in the game property
// "deadEndProgress".
class PuzzleDeadEndChecker {
public:
    // Goal tests per run; one less state is expanded at most.
    static constexpr int kBudget = 3000;
    static constexpr int kDefaultMinimum = 15;

    // What one search found.
    struct Outcome {
        bool found = false;
        int depth = 0;
        // Number of the first reaction of the way (in list order); -1 for none.
        int firstReaction = -1;
        // The open list ran empty rather than the budget out.
        bool exhausted = false;
        int expansions = 0;
        size_t states = 0;
        size_t bytes = 0;
    };

    // Reads the configuration of the game's episode and its reduced reactions;
    // nothing is searched yet.
    explicit PuzzleDeadEndChecker(PuzzleGame& game);
    // A checker without a game over these reactions (set order), for searches alone.
    PuzzleDeadEndChecker(const std::vector<LogicReactionInfo>& reactions, const std::string& target, int minimum);

    // Searches from the game's units and last reactions; updates the remaining
    // count and the hint, and writes "deadEndProgress" at a new dead end.
    void run();
    // The search itself from these units, with the reactions recently made
    // (their source keys, any number of times each).
    Outcome search(const std::map<std::string, int64_t>& units, const std::vector<std::string>& recentKeys);

    // (done, total).
    Game::Progress getProgress();
    // The first reaction of a shortest way; null when the target is held or
    // no way was found.
    const LogicReactionInfo* getHint() const { return hint_; }
    // Forgets the frozen dead end.
    void clearDeadEnd();

    int getRemaining() const { return remaining_; }
    int getMinimumReactions() const { return minimumReactions_; }
    const std::string& getTarget() const { return target_; }
    const std::vector<LogicReactionInfo>& getReactions() const { return reactions_; }

    // The text of an integer game property, or -1 when it is no whole number.
    static int readWholeNumber(const std::string& text, int def);

private:
    void prepare();
    int deadEndProgress() const;

    PuzzleGame* game_ = nullptr;
    int minimumReactions_ = kDefaultMinimum;
    int remaining_ = kDefaultMinimum;
    const LogicReactionInfo* hint_ = nullptr;
    std::string target_;
    std::vector<LogicReactionInfo> reactions_;

    // Interned once per checker.
    std::map<std::string, int> elementNumbers_;
    std::map<std::string, int> reactionNumbers_;
    std::vector<PuzzleSearchState::Reaction> compiled_;
    int targetNumber_ = PuzzleSearchState::kNone;
    PuzzleSearchState states_;
    std::vector<int32_t> startUnits_;
    std::vector<uint8_t> startUses_;
};
