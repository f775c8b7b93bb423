/*
 * Shows one arrow in the shop, gated by the glow end count shared with other code. start() looks
 * for the light item and, if it is there, moves the count on, shows the popup and subscribes to
 * the two shop events. Either event, the screen's disappearance or the destructor takes the popup
 * away.
 */
#include "tutorial/GlowTutorialTwoAHalf.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "model/GlowEndCount.h"
#include "ui/LayoutManager.h"
#include "ui/WidgetServices.h"

GlowTutorialTwoAHalf::GlowTutorialTwoAHalf() : GlowTutorialBase(kName) {}

GlowTutorialTwoAHalf::~GlowTutorialTwoAHalf()
{
    popup_.clear();
}

void GlowTutorialTwoAHalf::start()
{
    if (getGlowEndCount() != 1)
        return;
    goalName_ = lightGoodName();
    WidgetServices* services = WidgetServices::instance();
    Widget* screen = services != nullptr ? services->getCurrentScreen() : nullptr;
    Widget* goal = screen != nullptr ? screen->findChild(goalName_, true) : nullptr;
    if (goal == nullptr)
        return;
    // Reached only once the goal is found: a shop without that widget leaves the count at 1, so a
    // later start() can still show the arrow.
    incrementGlowEndCount();
    // services needs no new null check, since a non-null goal implies it.
    LayoutManager* layouts = services->getLayoutManager();
    if (layouts != nullptr && layouts->isLandscape())
        popup_.showAtWidget("arrow_goal", "TUT_GLOW_END_SECOND_SHOP", TutorialPopup::kRight, goal, ofPoint(0, 0, 0));
    else
        popup_.showInWidget("arrow_goal", "TUT_GLOW_END_SECOND_SHOP", TutorialPopup::kDownLeft, goal,
                            ofPoint(-120, 0, 0));
    subscribe(kEventShopItemClick);
    subscribe(kEventShopItemBuy);
}

bool GlowTutorialTwoAHalf::onEvent(const Event& event)
{
    if (event.name == kEventShopItemClick || event.name == kEventShopItemBuy)
        popup_.clear();
    return false;
}

void GlowTutorialTwoAHalf::didDisappear()
{
    popup_.clear();
    unsubscribeAll();
    Widget::didDisappear();
}
