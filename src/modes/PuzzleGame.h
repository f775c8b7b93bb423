#pragma once

#include "model/Game.h"
#include "modes/PuzzleDeadEndChecker.h"

#include <memory>
#include <string>
#include <vector>

// A package played by puzzle rules: every held element is held in units, a
// reaction takes one unit of each source and gives one of each result, a group
// holds at most as many units as the screens allow, and making the target
// element wins. The last reactions can be undone one by one. Progress and hint
// come from the dead-end checker, made anew at every load.
class PuzzleGame : public Game {
public:
    PuzzleGame();
    ~PuzzleGame() override;

    // The base load, then a fresh checker is made and run. An element not held
    // afterwards has no units, whatever its start count.
    void load(int mode) override;
    using Game::load;
    // Every held element of the group once per unit.
    void elementsOfGroup(const std::string& group, bool openedOnly, std::vector<ElementInfo*>& out) override;
    void react(const ReactionSource& sources) override;
    // Always appends a stamped copy; keeps the newest 100.
    void addLastReaction(const LogicReactionInfo& reaction) override;
    Progress getProgress(bool includeStart, bool includeAll) override;
    LogicReactionInfo getHintReaction() override;
    bool isMainGame() const override { return false; }
    // The free-slot rule: no group holds more than `limit` units afterwards.
    bool canReact(const ReactionSource& sources, const ReactionResult& results, int limit) override;
    // The unit rule: every source is held as often as it occurs.
    bool hasEnoughElements(const ReactionSource& sources) override;

    // The episode's "targetElement", "" without one.
    std::string getTargetElement() const;
    bool hasUndo() const { return !lastReactions_.empty(); }
    // Takes back the newest last reaction; nothing when there is none.
    void undo();

    void consumeElement(const std::string& name, bool all);
    void addMadeReaction(const LogicReactionInfo& reaction);
    void removeMadeReaction(const LogicReactionInfo& reaction, bool force);
    int64_t countUnitsInGroup(const std::string& group) const;
    // Gives the sources back and takes the results; saves.
    void revertReaction(const LogicReactionInfo& reaction);

    // Null before the first load.
    PuzzleDeadEndChecker* getChecker() const { return checker_.get(); }

private:
    void runChecker();

    std::unique_ptr<PuzzleDeadEndChecker> checker_;
};
