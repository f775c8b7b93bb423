/*
 * Runs the shop screen: it keeps the mana display current and, on request, flies an item's icon to
 * the status bar. An "event_shop_item_anim" event leads to `animateItem`, which queues the steps
 * in `flights_` and notes the icon in `flown_`; `update` advances the steps and, once none are
 * left, has `restoreIcons` put the icons back. Leaving the screen cuts this short, so
 * `didDisappear` restores the icons itself and sends the power event that an unfinished light
 * flight still owed.
 */
#include "shop/LayoutShop.h"

#include "animation/EffectorGroup.h"
#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetMove.h"
#include "animation/EffectorWidgetScale.h"
#include "animation/EffectorWidgetSplineMove.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/ShopFlightEvent.h"
#include "tutorial/GlowTutorialSetup.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/PriceTag.h"

#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace {

constexpr const char* kShopPowerChanged = "pentagram_power_changed";
constexpr const char* kShopWahAnim = "play_wah_anim";
constexpr const char* kShopDiscountEvent = "e_shop_discount";
constexpr const char* kShopItemAnim = "event_shop_item_anim";

bool isShopLightGood(const std::string& name)
{
    return name == "light1" || name == "light2" || name == "light3";
}

// The frame an icon was laid out with; its current frame for one made in code.
ofRectangle shopIconRestingFrame(const Widget& icon)
{
    ofRectangle frame = icon.getXmlFrame();
    return frame.width > 0.0f || frame.height > 0.0f ? frame : icon.getFrame();
}

ShopFlightEvent* shopFlightStep(Widget* target, const char* name)
{
    auto* step = new ShopFlightEvent(name);
    step->setTarget(target);
    return step;
}

} // namespace

LayoutShop::LayoutShop() = default;

LayoutShop::~LayoutShop() = default;

void LayoutShop::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Layout::loadFromXml(xmlPath, element);
    addGlowTutorialToShop(this);
}

void LayoutShop::willAppear()
{
    Layout::willAppear();
    manaTag_.reset(findChildAs<PriceTag>("mana_amount_tag", true));
    manaLabel_.reset(findChildAs<Label>("mana_amount_label", true));
    // With no discounts configured the mark is cleared, so the next discount is announced again.
    if (Config* config = ScreenServices::config())
        if (config->getString(cfgkey::price_shop_discounts).empty())
            config->setBool(cfgkey::price_shop_discounts_announced, false);
    subscribe(kShopDiscountEvent);
    subscribe(kEventInappBuy);
    subscribe(kShopItemAnim);
}

void LayoutShop::didDisappear()
{
    unsubscribeAll();
    flights_.clear();
    bool lightDropped = false;
    // Checked before `restoreIcons` empties `flown_`. A light flight reports the changed power
    // only in its last step, so one cut short must be made up for below.
    for (const Flight& flight : flown_)
        if (flight.lightEnd != nullptr && !flight.lightEnd->isFinished())
            lightDropped = true;
    restoreIcons();
    if (lightDropped)
        sendNamedEvent(kShopPowerChanged);
    Layout::didDisappear();
}

void LayoutShop::restoreIcons()
{
    for (const Flight& flight : flown_) {
        Widget* icon = flight.icon.get();
        if (icon == nullptr)
            continue;
        icon->setScale(1.0f);
        icon->setFrame(shopIconRestingFrame(*icon));
        icon->setAlpha(1.0f);
    }
    flown_.clear();
}

void LayoutShop::update(JTime elapsed)
{
    if (PriceTag* tag = manaTag_.get()) {
        if (Commodity* mana = ScreenServices::commodity("mana")) {
            char number[24];
            *fmt::format_to_n(number, sizeof number - 1, "{}", mana->getAmount()).out = '\0';
            // Setting the text also calls for moving the tag, so both happen only when the number
            // differs.
            if (tag->getText() != number) {
                tag->setText(false, number);
                placeManaTag();
            }
        }
    }
    flights_.update(elapsed);
    // Every flight has landed: the icons go back exactly where they were laid out.
    if (flights_.isEmpty() && !flown_.empty())
        restoreIcons();
    Layout::update(elapsed);
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->update(elapsed);
}

void LayoutShop::arrangeChildren()
{
    Widget::arrangeChildren();
    placeManaTag();
}

void LayoutShop::placeManaTag()
{
    PriceTag* tag = manaTag_.get();
    Label* label = manaLabel_.get();
    if (tag == nullptr || label == nullptr)
        return;
    const ofRectangle frame = label->getFrame();
    // The tag stands 5 units right of the text, which is taken as centred in its label. For a
    // label at 100, 200 wide, with text 60 wide: 100 + 100 + 30 + 5 = 235.
    const float x = frame.x + frame.width / 2.0f + label->getTextBounds().width / 2.0f + 5.0f;
    tag->setPosition(x, tag->getFrame().y);
}

bool LayoutShop::onEvent(const Event& event)
{
    if (event.name == kEventInappBuy) {
        Json* purchase = event.data.json();
        // Only the product "inapp_pentagram" leaves the mark unset; an event without JSON data
        // counts as a purchase.
        if (purchase == nullptr || purchase->get("id").asString() != "inapp_pentagram")
            if (Config* config = ScreenServices::config())
                config->setBool(cfgkey::inapp_made, true);
    } else if (event.name == kShopItemAnim) {
        const char* name = event.data.text();
        // The flight of a light sends this event when it ends. Where no flight starts, nothing
        // here would send it later, so it goes out at once.
        if (name == nullptr || !animateItem(name))
            sendNamedEvent(kShopPowerChanged);
    } else if (event.name == kShopDiscountEvent) {
        Config* config = ScreenServices::config();
        if (config != nullptr && !config->getBool(cfgkey::price_shop_discounts_announced)) {
            // Marked before the box is shown, so that repeated events do not open another.
            config->setBool(cfgkey::price_shop_discounts_announced, true);
            if (ScreenServices* services = ScreenServices::instance())
                services->showMessageBox(nullptr, 0, "SHOP_DISCOUNTS_ANNOUNCE_MSG", "DISMISS", std::string());
        }
    }
    return false;
}

// Every refusal comes before the first step is queued, so false means that nothing has changed and
// the caller can send the power event itself.
bool LayoutShop::animateItem(const std::string& name)
{
    Widget* item = findChild(name, true);
    JImage* icon = item != nullptr ? item->findChildAs<JImage>("anim_icon", true) : nullptr;
    Widget* bar = findChild("status_bar", true);
    if (icon == nullptr || bar == nullptr || icon->getParent() == nullptr)
        return false;
    const bool light = isShopLightGood(name);
    std::string targetName;
    float bend = 0.0f;
    if (light) {
        targetName = "pentagram_btn";
        bend = 100.0f;
    } else if (name == "dotted" || name == "gray") {
        targetName = name;
    } else if (name == "disable_repetitions") {
        targetName = name;
        bend = 100.0f;
    } else {
        return false;
    }
    Widget* target = bar->findChild(targetName, true);
    if (target == nullptr)
        return false;

    // Measured from where the icon was laid out, not from where a running
    // flight has it now.
    const ofRectangle resting = shopIconRestingFrame(*icon);
    const ofPoint start(resting.x, resting.y);
    // The path runs in the coordinates of the icon's parent, so the target's corner is converted
    // into them.
    const ofPoint end = icon->getParent()->convertPointFrom(target, ofPoint(0.0f, 0.0f));
    const float iconW = resting.width;
    const float targetW = target->getBounds().width;
    // Each width is a divisor below, and the negated form refuses NaN as well.
    if (!(iconW > 0.0f) || !(targetW > 0.0f))
        return false;

    auto* group = new EffectorGroup;
    auto* shrink = new EffectorWidgetScale;
    shrink->setTarget(icon);
    shrink->setFrom(1.0f);
    shrink->setTo(targetW / iconW);
    shrink->setDuration(JTime::fromSeconds(0.5));
    group->add(shrink, true);
    group->add(new EffectorWidgetAlpha(icon, 0.0, 0.5, 1.0f, 0.7f), true);
    auto* path = new EffectorWidgetSplineMove;
    path->setTarget(icon);
    path->setDuration(JTime::fromSeconds(0.5));
    path->points().push_back(start);
    // The middle point sits at half height, shifted sideways from the end by the bend. From (50,
    // 300) to (200, 20) with a bend of 100 it is (300, 160).
    path->points().push_back(ofPoint(end.x + bend, (start.y + end.y) / 2.0f));
    path->points().push_back(end);
    group->add(path, true);
    flights_.add(group, true);

    // Starts at the 0.7 where the group's fade stops. Once faded to 0 the icon can grow and go
    // back unseen; `restoreIcons` sets it to full alpha again.
    flights_.add(new EffectorWidgetAlpha(icon, 0.0, 0.1, 0.7f, 0.0f), true);
    auto* regrow = new EffectorWidgetScale;
    regrow->setTarget(icon);
    regrow->setFrom(1.0f);
    // The inverse of the shrink factor: an icon 80 wide and a target 40 wide give 0.5 there and 2
    // here.
    regrow->setTo(iconW / targetW);
    flights_.add(regrow, true);
    flights_.add(EffectorWidgetMove::moveTo(icon, start, nullptr, 0.0, 0.25), true);
    flights_.add(shopFlightStep(icon, kShopWahAnim), true);
    Flight flight;
    flight.icon.reset(icon);
    if (light) {
        // Kept in the record too, so that `didDisappear` can tell whether this step has finished.
        flight.lightEnd.reset(shopFlightStep(icon, kShopPowerChanged));
        flights_.add(flight.lightEnd.get(), false);
    }
    flown_.push_back(std::move(flight));

    if (Widget* wah = bar->findChild("wah", true)) {
        Widget* reference = light && target->getParent() != nullptr ? target->getParent() : target;
        const ofRectangle place = reference->getFrame();
        const ofRectangle size = reference->getBounds();
        const ofRectangle wahSize = wah->getBounds();
        // Centred on the reference even when "wah" is the larger one: 120 wide over a reference 80
        // wide at 100 gives 100 - 20 = 80.
        wah->setPosition(place.x + (size.width - wahSize.width) / 2.0f, place.y + (size.height - wahSize.height) / 2.0f);
    }
    return true;
}

void LayoutShop::describe(std::string& out) const
{
    Layout::describe(out);
    out += fmt::format(" flights={}", flights_.size());
}
