#pragma once

#include "model/LogicReactionList.h"
#include "planet/TargetNode.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Game;
class PlanetElement;

// Picks a mission target: an element on the planet that the player has not
// opened but can make within the depth window of reaction passes from what is
// opened. Holds nodes only during a search.
class PlanetTargetSearchEngine {
public:
    // Values as the C library's rand() gives them.
    using RandomSource = std::function<int()>;
    using ElementLookup = std::function<PlanetElement*(const std::string& lowerCaseName)>;
    using ReactionSet = LogicReactionList::ReactionSet;

    // The window from "planet_min_depth" and "planet_max_depth" (2 and 3 by default).
    PlanetTargetSearchEngine();
    PlanetTargetSearchEngine(int minDepth, int maxDepth) : minDepth_(minDepth), maxDepth_(maxDepth) {}
    virtual ~PlanetTargetSearchEngine() = default;

    // The target in the current game (the first package made current when
    // none is), none of the exclusions; empty when there is none.
    std::string findTarget(const std::vector<std::string>& exclusions, const RandomSource& random = RandomSource());

    // Nodes for a game's available elements, reached when opened; a null game
    // only empties them.
    void build(Game* game);
    void build(const std::vector<std::string>& available, const std::set<std::string>& opened,
               const ElementLookup& lookup);
    // Depths by reaction passes, at most the maximum depth of them.
    void computeDepths(const ReactionSet& reactions);
    // The reached nodes in the window that are on the planet and not excluded,
    // shuffled; the first one's name, or empty.
    std::string pickTarget(const std::vector<std::string>& exclusions, const RandomSource& random) const;
    void clear() { nodes_.clear(); }

    const std::map<std::string, std::unique_ptr<TargetNode>>& getNodes() const { return nodes_; }
    int getMinDepth() const { return minDepth_; }
    int getMaxDepth() const { return maxDepth_; }

private:
    bool isReactionReady(const LogicReactionInfo& reaction) const;
    void markResults(const LogicReactionInfo& reaction, int depth);

    std::map<std::string, std::unique_ptr<TargetNode>> nodes_;
    int minDepth_ = 2;
    int maxDepth_ = 3;
};
