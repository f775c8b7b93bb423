/*
 * Binds layout tags to effector and action classes in the object factory, so that objects can be
 * made from a tag alone. Every class included here is registered under exactly one tag. Adding a
 * class takes its include and one registration line; the tag is the text that layouts use, so
 * changing one cuts off the layouts that name it.
 */
#include "animation/EffectorClasses.h"

#include "animation/ActionAniImage.h"
#include "animation/ActionButtonScale.h"
#include "animation/ActionChain.h"
#include "animation/ActionColor.h"
#include "animation/ActionGroup.h"
#include "animation/ActionMarkedForDelete.h"
#include "animation/ActionMoveSpline.h"
#include "animation/ActionPlaySound.h"
#include "animation/ActionRepeat.h"
#include "animation/ActionRotate.h"
#include "animation/ActionRotateBy.h"
#include "animation/ActionScale.h"
#include "animation/ActionSendCmd.h"
#include "animation/ActionSendEvent.h"
#include "animation/ActionWait.h"
#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetAlphaAmp.h"
#include "animation/EffectorWidgetMove.h"
#include "animation/EffectorWidgetMoveBottom.h"
#include "animation/EffectorWidgetMoveLeft.h"
#include "animation/EffectorWidgetMoveSin.h"
#include "animation/EffectorWidgetPopup.h"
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
    // The "Efx" prefix does not tell the class family: it is shared by EffectorWidget classes such
    // as this one and by Action classes further down.
    IM_FACTORY_REGISTER("EfxAlpha", EffectorWidgetAlpha);
    IM_FACTORY_REGISTER("EfxAlphaAmp", EffectorWidgetAlphaAmp);
    IM_FACTORY_REGISTER("EfxMove", EffectorWidgetMove);
    IM_FACTORY_REGISTER("EfxMoveSin", EffectorWidgetMoveSin);
    IM_FACTORY_REGISTER("EfxRotateSin", EffectorWidgetRotateSin);
    // Made with visible true.
    IM_FACTORY_REGISTER("EfxVisible", EffectorWidgetSetVisible);
    // Not the same class as the one behind "EfxScaleXY", which is ActionScale.
    IM_FACTORY_REGISTER("EfxScale", EffectorWidgetScale);
    IM_FACTORY_REGISTER("EfxScaleAmp", EffectorWidgetScaleAmp);

    // Actions: the trees of animation controllers.
    IM_FACTORY_REGISTER("ActionGroup", ActionGroup);
    // Containers and single actions are registered in the same way, so the factory itself draws no
    // line between them.
    IM_FACTORY_REGISTER("ActionChain", ActionChain);
    IM_FACTORY_REGISTER("ActionRepeat", ActionRepeat);
    IM_FACTORY_REGISTER("EfxAniImg", ActionAniImage);
    IM_FACTORY_REGISTER("EfxRotate", ActionRotate);
    IM_FACTORY_REGISTER("EfxRotateBy", ActionRotateBy);
    // Useful as a pause between other actions, since it changes nothing and finishes when its
    // delay and duration are over.
    IM_FACTORY_REGISTER("EfxWait", ActionWait);
    IM_FACTORY_REGISTER("EfxScaleXY", ActionScale);
    IM_FACTORY_REGISTER("EfxButtonScaleXY", ActionButtonScale);
    IM_FACTORY_REGISTER("EfxColor", ActionColor);
    IM_FACTORY_REGISTER("EfxMoveSpline", ActionMoveSpline);
    // This one and "EfxSendEvent" do their work in the first update after the delay, so a duration
    // given to them does not hold up what follows.
    IM_FACTORY_REGISTER("EfxSendCmd", ActionSendCmd);
    IM_FACTORY_REGISTER("EfxSendEvent", ActionSendEvent);
    IM_FACTORY_REGISTER("EfxPlaySound", ActionPlaySound);
    IM_FACTORY_REGISTER("EfxMarkedForDelete", ActionMarkedForDelete);

    // The pop-in of dialogs: a fade from 0 and a growth from half size.
    IM_FACTORY_REGISTER("EfxPopup", EffectorWidgetPopup);
}
