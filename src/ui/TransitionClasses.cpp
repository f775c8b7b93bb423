/*
 * Registers four transition classes with the object factory under the strings by which they can be
 * requested; a further transition needs its header and a registration line here.
 */
#include "ui/TransitionClasses.h"

#include "core/Factory.h"
#include "ui/LayoutSwitchAnimationCrossFade.h"
#include "ui/LayoutSwitchAnimationCrossFade2.h"
#include "ui/LayoutSwitchAnimationCrossFadePlanet.h"
#include "ui/LayoutSwitchAnimationInstant.h"

void registerTransitionClasses()
{
    IM_FACTORY_REGISTER("none", LayoutSwitchAnimationInstant);
    IM_FACTORY_REGISTER("crossfade", LayoutSwitchAnimationCrossFade);
    IM_FACTORY_REGISTER("crossfade2", LayoutSwitchAnimationCrossFade2);
    // The fade into the game screen that starts its scene animation.
    IM_FACTORY_REGISTER("crossfade_planet", LayoutSwitchAnimationCrossFadePlanet);
}
