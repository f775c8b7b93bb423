/*
 * Looks up each listed name in the current game until one is opened; unknown names are passed
 * over, and an empty list or no game gives false.
 */
#include "model/conditions/AnyElementReaction.h"

#include "model/Game.h"
#include "model/conditions/ConditionClasses.h"

namespace Conditions {

bool AnyElementReaction::check()
{
    Game* game = currentGame();
    if (game == nullptr)
        return false;
    for (const std::string& name : elements_) {
        const Game::ElementInfo* element = game->findElement(name);
        if (element != nullptr && element->isOpened())
            return true;
    }
    return false;
}

} // namespace Conditions
