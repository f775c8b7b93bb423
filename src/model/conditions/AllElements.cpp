/*
 * Compares two counts of the current game: no game fails, while zero available elements hold, as 0
 * equals 0.
 */
#include "model/conditions/AllElements.h"

#include "model/Game.h"
#include "model/conditions/ConditionClasses.h"

namespace Conditions {

bool AllElements::check()
{
    Game* game = currentGame();
    if (game == nullptr)
        return false;
    return game->getOpenedAvailableElements().size() == game->getAvailableElements().size();
}

} // namespace Conditions
