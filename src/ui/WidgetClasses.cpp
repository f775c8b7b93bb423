#include "ui/WidgetClasses.h"

#include "animation/AnimationController.h"
#include "animation/JAniFrame.h"
#include "animation/JAnim.h"
#include "animation/JAnimPlayer.h"
#include "animation/JTarget.h"
#include "animation/SWFAnim.h"
#include "core/Factory.h"
#include "ui/AnimatedImage.h"
#include "ui/BkgImage.h"
#include "ui/Dialog.h"
#include "ui/DynamicImage.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/JImageScale9.h"
#include "ui/Label.h"
#include "ui/PropertyLabel.h"
#include "ui/RectWidget.h"
#include "ui/VersionWidget.h"
#include "ui/Widget.h"

void registerWidgetClasses()
{
    // "Widget" and "ClipWidget" share one creator: clipping comes from attributes.
    IM_FACTORY_REGISTER("Widget", Widget);
    IM_FACTORY_REGISTER("ClipWidget", Widget);
    IM_FACTORY_REGISTER("RectWidget", RectWidget);
    IM_FACTORY_REGISTER("Image", JImage);
    IM_FACTORY_REGISTER("ImageScale9", JImageScale9);
    IM_FACTORY_REGISTER("DynamicImage", DynamicImage);
    IM_FACTORY_REGISTER("BkgImage", BkgImage);
    IM_FACTORY_REGISTER("Dialog", Dialog);
    IM_FACTORY_REGISTER("Button", JButton);
    IM_FACTORY_REGISTER("Text", Label);
    IM_FACTORY_REGISTER("PropertyText", PropertyLabel);
    IM_FACTORY_REGISTER("VersionWidget", VersionWidget);
    IM_FACTORY_REGISTER("AnimController", AnimationController);
    // Frame-list images: looping, and after random pauses.
    IM_FACTORY_REGISTER("Animation", AnimatedImage);
    IM_FACTORY_REGISTER("PeriodicAnimation", PeriodicAnimatedImage);

    // Keyframe and SWF animation players. The keyframe objects are not widgets:
    // the widget loader skips them, the player and its tracks create them.
    IM_FACTORY_REGISTER("AnimPlayer", JAnimPlayer);
    IM_FACTORY_REGISTER("SWFAnim", SWFAnim);
    IM_FACTORY_REGISTER("Anim", JAnim);
    IM_FACTORY_REGISTER("Target", JTarget);
    IM_FACTORY_REGISTER("ColorFrame", JColorFrame);
    IM_FACTORY_REGISTER("PositionFrame", JPositionFrame);
    IM_FACTORY_REGISTER("ScaleFrame", JScaleFrame);
    IM_FACTORY_REGISTER("RotateFrame", JRotateFrame);
    IM_FACTORY_REGISTER("EventFrame", JEventFrame);
    IM_FACTORY_REGISTER("VisibleFrame", JVisibleFrame);
    IM_FACTORY_REGISTER("SkeletonFrame", JSkeletonFrame);
}
