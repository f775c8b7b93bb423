#include "animation/EffectorClasses.h"

#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetAlphaAmp.h"
#include "animation/EffectorWidgetMove.h"
#include "animation/EffectorWidgetMoveBottom.h"
#include "animation/EffectorWidgetMoveLeft.h"
#include "animation/EffectorWidgetMoveSin.h"
#include "animation/EffectorWidgetRotateSin.h"
#include "animation/EffectorWidgetScale.h"
#include "animation/EffectorWidgetScaleAmp.h"
#include "animation/EffectorWidgetSetVisible.h"
#include "core/Factory.h"

void registerEffectorClasses()
{
    // "move_up" brings a widget up from the bottom edge.
    IM_FACTORY_REGISTER("move_up", EffectorWidgetMoveBottom);
    IM_FACTORY_REGISTER("move_left", EffectorWidgetMoveLeft);
    IM_FACTORY_REGISTER("EfxAlpha", EffectorWidgetAlpha);
    IM_FACTORY_REGISTER("EfxAlphaAmp", EffectorWidgetAlphaAmp);
    IM_FACTORY_REGISTER("EfxMove", EffectorWidgetMove);
    IM_FACTORY_REGISTER("EfxMoveSin", EffectorWidgetMoveSin);
    IM_FACTORY_REGISTER("EfxRotateSin", EffectorWidgetRotateSin);
    // Made with visible true.
    IM_FACTORY_REGISTER("EfxVisible", EffectorWidgetSetVisible);
    IM_FACTORY_REGISTER("EfxScale", EffectorWidgetScale);
    IM_FACTORY_REGISTER("EfxScaleAmp", EffectorWidgetScaleAmp);
}
