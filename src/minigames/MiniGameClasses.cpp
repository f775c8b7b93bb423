/*
 * Lets the object factory create the two mini-game widgets from their layout tags.
 */
#include "minigames/MiniGameClasses.h"

#include "core/Factory.h"
#include "minigames/Zarovuda.h"
#include "minigames/ZuzavErur.h"

void registerMiniGameClasses()
{
    IM_FACTORY_REGISTER("ZuzavErur", ZuzavErur);
    IM_FACTORY_REGISTER("Zarovuda", Zarovuda);
}
