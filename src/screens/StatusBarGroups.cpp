/*
 * Counts distinct group names over the packages of a chain and hands the two set sizes to the
 * counter, which draws them.
 */
#include "screens/StatusBarGroups.h"

#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"

#include <set>
#include <string>

void StatusBarGroups::recount()
{
    GameFlow* flow = ScreenServices::gameFlow();
    // The earlier counts stay when either is absent.
    if (valueLabel() == nullptr || flow == nullptr)
        return;
    const std::string& current = flow->getCurrentGameName();
    // A set, because a group may occur in several packages: {fire, water} and {water, air} count
    // as 3, not 4.
    std::set<std::string> opened;
    for (const std::string& package : flow->getLogicGame().getChain(current, false)) {
        if (Game* game = flow->getGame(package)) {
            for (const auto& entry : game->getOpenedAvailableGroups())
                opened.insert(entry.first);
        }
    }
    std::set<std::string> total;
    for (const std::string& package : flow->getLogicGame().getChain(current, true)) {
        if (Game* game = flow->getGame(package)) {
            for (const auto& entry : game->getAvailableGroups())
                total.insert(entry.first);
        }
    }
    setCounts(opened.size(), total.size());
    updateText();
}
