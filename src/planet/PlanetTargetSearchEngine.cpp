/*
 * Searches the current game's elements for one the player could make within a set number of
 * reaction passes. findTarget builds one node per available element, lets computeDepths spread
 * reachability from the opened ones, draws a name with pickTarget and drops the nodes again. The
 * steps share the node map and need this order: depths can only be marked on nodes that exist, and
 * the pick reads the finished depths.
 */
#include "planet/PlanetTargetSearchEngine.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/StringUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "model/LogicGame.h"
#include "planet/PlanetLogic.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <cstdlib>
#include <list>
#include <utility>

PlanetTargetSearchEngine::PlanetTargetSearchEngine()
{
    // Without a config service the members keep their defaults of 2 and 3.
    if (Config* config = ScreenServices::config()) {
        minDepth_ = static_cast<int>(config->getUInt(cfgkey::planet_min_depth));
        maxDepth_ = static_cast<int>(config->getUInt(cfgkey::planet_max_depth));
    }
}

std::string PlanetTargetSearchEngine::findTarget(const std::vector<std::string>& exclusions,
                                                 const RandomSource& random)
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return std::string();
    if (flow->getCurrentGame() == nullptr)
        flow->setCurrentGame(flow->getLogicGame().getFirstPackageName());
    Game* game = flow->getCurrentGame();
    // Also runs for a null game, which leaves no nodes, so the pick below gives an empty name.
    build(game);
    if (game != nullptr && game->getEpisode() != nullptr)
        computeDepths(game->getEpisode()->getReactionList().getReactionSet());
    std::string target = pickTarget(exclusions, random);
    // The name was copied out above, so dropping the nodes does not affect it.
    clear();
    return target;
}

void PlanetTargetSearchEngine::build(Game* game)
{
    clear();
    if (game == nullptr)
        return;
    std::vector<std::string> available;
    for (const auto& entry : game->getAvailableElements())
        available.push_back(entry.first);
    std::set<std::string> opened;
    for (const auto& entry : game->getOpenedAvailableElements())
        opened.insert(entry.first);
    build(available, opened, [](const std::string& id) { return PlanetLogic::instance().findElement(id); });
}

void PlanetTargetSearchEngine::build(const std::vector<std::string>& available, const std::set<std::string>& opened,
                                     const ElementLookup& lookup)
{
    clear();
    for (const std::string& name : available) {
        auto node = std::make_unique<TargetNode>();
        node->name = name;
        node->reached = opened.count(name) != 0;
        // The lookup gets the name in lower case, while the node and its key keep the package's
        // spelling, which reactions and exclusions are matched against.
        node->element = lookup ? lookup(toLower(name)) : nullptr;
        nodes_[name] = std::move(node);
    }
}

bool PlanetTargetSearchEngine::isReactionReady(const LogicReactionInfo& reaction) const
{
    // A source without a node keeps the reaction from ever being ready; a reaction without sources
    // is ready in the first pass.
    for (const std::string& source : reaction.getSources()) {
        auto found = nodes_.find(source);
        if (found == nodes_.end() || !found->second->reached)
            return false;
    }
    return true;
}

void PlanetTargetSearchEngine::markResults(const LogicReactionInfo& reaction, int depth)
{
    for (const std::string& result : reaction.getResults()) {
        auto found = nodes_.find(result);
        // A node already reached keeps its depth, so the lowest pass wins and opened elements stay
        // at 0. Results that are not available elements are ignored.
        if (found != nodes_.end() && !found->second->reached) {
            found->second->reached = true;
            found->second->depth = depth;
        }
    }
}

void PlanetTargetSearchEngine::computeDepths(const ReactionSet& reactions)
{
    std::list<const LogicReactionInfo*> work;
    for (const LogicReactionInfo& reaction : reactions)
        work.push_back(&reaction);
    // With A and B opened, A + B = C and A + C = D, pass 1 reaches C at depth 1 and pass 2 reaches
    // D at depth 2. Each reaction leaves the work list once ready, so it is applied once.
    for (int pass = 1; !work.empty(); ++pass) {
        std::vector<const LogicReactionInfo*> ready;
        for (auto it = work.begin(); it != work.end();) {
            if (isReactionReady(**it)) {
                ready.push_back(*it);
                it = work.erase(it);
            } else {
                ++it;
            }
        }
        // Nothing new can become ready after a pass without ready reactions; stopping here also
        // ends the loop when some reactions can never run.
        if (ready.empty())
            return;
        // Results of this pass make reactions ready only from the next one on.
        for (const LogicReactionInfo* reaction : ready)
            markResults(*reaction, pass);
        if (pass >= maxDepth_)
            return;
    }
}

std::string PlanetTargetSearchEngine::pickTarget(const std::vector<std::string>& exclusions,
                                                 const RandomSource& random) const
{
    std::vector<const TargetNode*> candidates;
    for (const auto& entry : nodes_) {
        const TargetNode& node = *entry.second;
        // Opened elements have depth 0, so a minimum of at least 1 is what keeps them out. With a
        // window of 2 to 3, an element reached in pass 1 is left out too.
        if (!node.reached || node.depth < minDepth_ || node.depth > maxDepth_ || node.element == nullptr)
            continue;
        if (std::find(exclusions.begin(), exclusions.end(), node.name) != exclusions.end())
            continue;
        candidates.push_back(&node);
    }
    const RandomSource draw = random ? random : RandomSource([] { return std::rand(); });
    // Swaps each place with a random one from 0 up to itself. Candidates start in the map's name
    // order, so the same draws on the same nodes give the same target.
    for (size_t k = 1; k < candidates.size(); ++k)
        std::swap(candidates[k], candidates[static_cast<size_t>(draw()) % (k + 1)]);
    return candidates.empty() ? std::string() : candidates.front()->name;
}
