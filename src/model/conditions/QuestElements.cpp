/*
 * Judges a quest by counting: each call walks the current game's available elements afresh, so the
 * verdict and the progress text follow the same rule and nothing is kept between calls.
 */
#include "model/conditions/QuestElements.h"

#include "core/TextFormat.h"
#include "model/Game.h"
#include "model/conditions/ConditionClasses.h"

#include <utility>

namespace quest_elements_detail {

// (ready, all) available quest elements of the game.
std::pair<int, int> countQuestElements(Game& game)
{
    int ready = 0;
    int all = 0;
    for (const auto& [name, element] : game.getAvailableElements()) {
        if (!element->isQuest())
            continue;
        ++all;
        if (game.isElementReady(name))
            ++ready;
    }
    return {ready, all};
}

} // namespace quest_elements_detail

namespace Conditions {

bool QuestElements::check()
{
    Game* game = currentGame();
    if (game == nullptr)
        return false;
    std::pair<int, int> counts = quest_elements_detail::countQuestElements(*game);
    // With 2 of 3 ready the pair is (2, 3) and the check fails; with no quest elements it is (0,
    // 0) and holds.
    return counts.first == counts.second;
}

std::string QuestElements::getProgressText()
{
    Game* game = currentGame();
    if (game == nullptr)
        return std::string();
    std::pair<int, int> counts = quest_elements_detail::countQuestElements(*game);
    return formatText("%d/%d", counts.first, counts.second);
}

} // namespace Conditions
