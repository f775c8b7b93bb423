/*
 * Stops at the first listed name the current game reports as ready; an empty list or no game gives
 * false.
 */
#include "model/conditions/AnyElement.h"

#include "model/Game.h"
#include "model/conditions/ConditionClasses.h"

namespace Conditions {

bool AnyElement::check()
{
    Game* game = currentGame();
    if (game == nullptr)
        return false;
    for (const std::string& name : elements_)
        if (game->isElementReady(name))
            return true;
    return false;
}

} // namespace Conditions
