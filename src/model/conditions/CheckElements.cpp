/*
 * Tests and counts listed elements with the same skip rule in both methods, so the text and the
 * result agree.
 */
#include "model/conditions/CheckElements.h"

#include "core/TextFormat.h"
#include "model/Game.h"
#include "model/conditions/ConditionClasses.h"

namespace Conditions {

bool CheckElements::check()
{
    Game* game = currentGame();
    if (game == nullptr)
        return false;
    for (const std::string& name : elements_) {
        const Game::ElementInfo* element = game->findElement(name);
        // Skipped names cannot block the condition; if all are skipped, or the list is empty, it
        // holds.
        if (element == nullptr || (element->isAdult() && game->isKidsSafe()))
            continue;
        if (!game->isElementReady(name))
            return false;
    }
    return true;
}

std::string CheckElements::getProgressText()
{
    Game* game = currentGame();
    if (game == nullptr)
        return std::string();
    int ready = 0;
    int counted = 0;
    for (const std::string& name : elements_) {
        const Game::ElementInfo* element = game->findElement(name);
        if (element == nullptr || (element->isAdult() && game->isKidsSafe()))
            continue;
        ++counted;
        if (game->isElementReady(name))
            ++ready;
    }
    // With four names, one of them unknown and two ready, this gives "2/3".
    return formatText("%d/%d", ready, counted);
}

} // namespace Conditions
