/*
 * Binds the string names of widgets, animation players and keyframe objects to C++ classes through
 * the factory. All of it happens in one function, so none of these bindings exists until that
 * function has run. The order of the lines groups related classes.
 */
#include "ui/WidgetClasses.h"

#include "animation/AnimationController.h"
#include "animation/JColorFrame.h"
#include "animation/JEventFrame.h"
#include "animation/JPositionFrame.h"
#include "animation/JRotateFrame.h"
#include "animation/JScaleFrame.h"
#include "animation/JSkeletonFrame.h"
#include "animation/JVisibleFrame.h"
#include "animation/JAnim.h"
#include "animation/JAnimPlayer.h"
#include "animation/JTarget.h"
#include "animation/SWFAnim.h"
#include "core/Factory.h"
#include "ui/AnimatedImage.h"
#include "ui/PeriodicAnimatedImage.h"
#include "ui/BkgImage.h"
#include "ui/Dialog.h"
#include "ui/DynamicImage.h"
#include "ui/JButton.h"
#include "ui/JCheckButton.h"
#include "ui/JImage.h"
#include "ui/JImageScale9.h"
#include "ui/ParticleWidget.h"
#include "ui/JRadioButton.h"
#include "ui/Label.h"
#include "ui/ParallaxController.h"
#include "ui/PropertyLabel.h"
#include "ui/RectWidget.h"
#include "ui/ScrollView.h"
#include "ui/EventSwitchWidget.h"
#include "ui/GridWidget.h"
#include "ui/PageController.h"
#include "ui/PaneControllerWidget.h"
#include "ui/TabWidget.h"
#include "ui/ToolbarButton.h"
#include "ui/VersionWidget.h"
#include "ui/WidgetArrange.h"
#include "ui/Widget.h"

// Counters, progress bars, badges and quotes.
#include "ui/Badge.h"
#include "ui/EpisodeBadge.h"
#include "ui/GameProgressWidget.h"
#include "ui/ManaWidget.h"
#include "ui/ProgressBarWidget.h"
#include "ui/QuestProgressBadge.h"
#include "ui/QuoteWidget.h"
#include "ui/RadialProgressBarWidget.h"
#include "ui/ScoreWidget.h"

// The string and the class in a pair are independent: "Button" creates a JButton. A class can be
// renamed by changing its second argument alone, while changing the string changes the name that
// creators must ask for. A new class needs its header included above and a line here.
void registerWidgetClasses()
{
    // "Widget" and "ClipWidget" share one creator: clipping comes from attributes.
    IM_FACTORY_REGISTER("Widget", Widget);
    IM_FACTORY_REGISTER("ClipWidget", Widget);
    IM_FACTORY_REGISTER("RectWidget", RectWidget);
    // The J prefix of a class is left out of its name, here and for the other J classes below.
    IM_FACTORY_REGISTER("Image", JImage);
    IM_FACTORY_REGISTER("ImageScale9", JImageScale9);
    IM_FACTORY_REGISTER("DynamicImage", DynamicImage);
    IM_FACTORY_REGISTER("BkgImage", BkgImage);
    IM_FACTORY_REGISTER("Dialog", Dialog);
    IM_FACTORY_REGISTER("Button", JButton);
    // Label is created as "Text" and PropertyLabel as "PropertyText", so neither class name works
    // as a factory name here.
    IM_FACTORY_REGISTER("Text", Label);
    IM_FACTORY_REGISTER("PropertyText", PropertyLabel);
    IM_FACTORY_REGISTER("VersionWidget", VersionWidget);
    // Not to be mixed up with "AnimPlayer" below, which creates a JAnimPlayer.
    IM_FACTORY_REGISTER("AnimController", AnimationController);
    // Frame-list images: looping, and after random pauses.
    IM_FACTORY_REGISTER("Animation", AnimatedImage);
    IM_FACTORY_REGISTER("PeriodicAnimation", PeriodicAnimatedImage);
    // Scrolling lists.
    IM_FACTORY_REGISTER("ScrollView", ScrollView);
    // Containers: one page at a time, grid cells, an event switchboard.
    IM_FACTORY_REGISTER("PageController", PageController);
    IM_FACTORY_REGISTER("PaneController", PaneControllerWidget);
    IM_FACTORY_REGISTER("Grid", GridWidget);
    IM_FACTORY_REGISTER("EventSwitchWidget", EventSwitchWidget);
    // Unlike the containers above, this one positions the children of a different widget, which it
    // finds by name under its own parent.
    IM_FACTORY_REGISTER("WidgetArrange", WidgetArrange);

    // Keyframe and SWF animation players. The keyframe objects are not widgets:
    // the widget loader skips them, the player and its tracks create them.
    IM_FACTORY_REGISTER("AnimPlayer", JAnimPlayer);
    IM_FACTORY_REGISTER("SWFAnim", SWFAnim);
    IM_FACTORY_REGISTER("Anim", JAnim);
    IM_FACTORY_REGISTER("Target", JTarget);
    // The seven frame kinds each have their own name, so a new kind of keyframe needs its own line
    // as well.
    IM_FACTORY_REGISTER("ColorFrame", JColorFrame);
    IM_FACTORY_REGISTER("PositionFrame", JPositionFrame);
    IM_FACTORY_REGISTER("ScaleFrame", JScaleFrame);
    IM_FACTORY_REGISTER("RotateFrame", JRotateFrame);
    IM_FACTORY_REGISTER("EventFrame", JEventFrame);
    IM_FACTORY_REGISTER("VisibleFrame", JVisibleFrame);
    IM_FACTORY_REGISTER("SkeletonFrame", JSkeletonFrame);

    // Particle effects.
    IM_FACTORY_REGISTER("Particles", ParticleWidget);
    // Toggles, tab rows, toolbar buttons and parallax.
    IM_FACTORY_REGISTER("CheckButton", JCheckButton);
    IM_FACTORY_REGISTER("RadioButton", JRadioButton);
    IM_FACTORY_REGISTER("TabWidget", TabWidget);
    IM_FACTORY_REGISTER("ToolbarButton", ToolbarButton);
    IM_FACTORY_REGISTER("ParallaxController", ParallaxController);

    // Counters, progress bars, badges and quotes.
    IM_FACTORY_REGISTER("ScoreWidget", ScoreWidget);
    IM_FACTORY_REGISTER("GameProgressWidget", GameProgressWidget);
    IM_FACTORY_REGISTER("ManaWidget", ManaWidget);
    // Registered without the Widget suffix, unlike the progress bars and counters around it.
    IM_FACTORY_REGISTER("Quote", QuoteWidget);
    IM_FACTORY_REGISTER("ProgressBarWidget", ProgressBarWidget);
    IM_FACTORY_REGISTER("RadialProgressBarWidget", RadialProgressBarWidget);
    IM_FACTORY_REGISTER("Badge", Badge);
    IM_FACTORY_REGISTER("QuestProgressBadge", QuestProgressBadge);
    // This class is registered through its own function instead of the macro, so its name does not
    // appear among the strings above.
    registerEpisodeBadgeClass();
}
