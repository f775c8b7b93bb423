/*
 * Maps the two plain package type names onto the Game class.
 */
#include "model/GameClasses.h"

#include "core/Factory.h"
#include "model/Game.h"

void registerGameClasses()
{
    IM_FACTORY_REGISTER("Game", Game);
    IM_FACTORY_REGISTER("main", Game);
}
