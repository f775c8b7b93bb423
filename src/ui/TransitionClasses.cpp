#include "ui/TransitionClasses.h"

#include "core/Factory.h"
#include "ui/LayoutSwitchAnimationCrossFade.h"
#include "ui/LayoutSwitchAnimationCrossFade2.h"
#include "ui/LayoutSwitchAnimationInstant.h"

void registerTransitionClasses()
{
    IM_FACTORY_REGISTER("none", LayoutSwitchAnimationInstant);
    IM_FACTORY_REGISTER("crossfade", LayoutSwitchAnimationCrossFade);
    IM_FACTORY_REGISTER("crossfade2", LayoutSwitchAnimationCrossFade2);
}
