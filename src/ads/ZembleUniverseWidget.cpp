/*
 * Alternates a showcase button between waiting and showing, driven by the frame clock. update()
 * adds frame time and compares it with the limit of the current state; show() and hide() send the
 * screen events, restart the clock and switch state. Times are drawn at random, the waiting time
 * on each appearance and after each hide, the showing time at each show.
 */
#include "ads/ZembleUniverseWidget.h"

#include "ads/PromoButtonSelector.h"
#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "math/ofMath.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"

#include <string>
#include <vector>

namespace {

JTime universeDrawnTime(const char* key, double fallbackLow, double fallbackHigh)
{
    Config* config = ScreenServices::config();
    double low = fallbackLow;
    double high = fallbackHigh;
    // A configured pair replaces both fallback bounds; without one, the wait is drawn between 60
    // and 120 seconds.
    if (config != nullptr && config->hasKey(key)) {
        const auto pair = config->getPair(key);
        low = static_cast<double>(pair.first);
        high = static_cast<double>(pair.second);
    }
    return JTime::fromSeconds(ofRandom(static_cast<float>(low), static_cast<float>(high)));
}

} // namespace

JTime ZembleUniverseWidget::waitTime()
{
    return universeDrawnTime("promo_universe_timeout", 60, 120);
}

JTime ZembleUniverseWidget::showTime()
{
    return universeDrawnTime("promo_universe_showtime", 10, 10);
}

bool ZembleUniverseWidget::mayOffer()
{
    Config* config = ScreenServices::config();
    GameFlow* flow = ScreenServices::gameFlow();
    if (config == nullptr || flow == nullptr)
        return false;
    if (!config->getBool("social_net_show_self_promo"))
        return false;
    if (flow->getOpenedElementsMap().size() < config->getUInt("social_net_universe_show_with"))
        return false;
    return config->getBool("options_notifications");
}

void ZembleUniverseWidget::willAppear()
{
    Widget::willAppear();
    Widget* universe = findChild("universe", true);
    // Clicks must reach buttonClicked() in either layout: a selector forwards those of its
    // buttons, while a single button reports directly.
    if (auto* selector = dynamic_cast<PromoButtonSelector*>(universe))
        selector->setForwardDelegate(this);
    else if (auto* button = dynamic_cast<JButton*>(universe))
        button->setDelegate(this);
    waitTime_ = waitTime();
    state_ = kWaiting;
}

void ZembleUniverseWidget::update(JTime frameTime)
{
    Widget::update(frameTime);
    clock_ += frameTime;
    if (state_ == kShowing && clock_ >= showTime_)
        hide();
    else if (state_ == kWaiting && clock_ >= waitTime_)
        tryShow();
}

void ZembleUniverseWidget::tryShow()
{
    // A refusal leaves the clock and the state alone, so update() tries again on the next frame
    // until the offer is allowed.
    if (!mayOffer())
        return;
    // A selector must find a button to show first; without a selector the showing goes ahead.
    auto* selector = dynamic_cast<PromoButtonSelector*>(findChild("universe", true));
    if (selector != nullptr && !selector->pickButton())
        return;
    show();
}

void ZembleUniverseWidget::sendShowcaseEvent(const char* name)
{
    const std::vector<std::string> names{"play"};
    sendNamedEvent(name, EventValue(static_cast<Widget*>(this)), EventValue(names));
}

void ZembleUniverseWidget::show()
{
    sendShowcaseEvent("help_hide");
    sendShowcaseEvent("universe_show");
    clock_ = JTime();
    showTime_ = showTime();
    state_ = kShowing;
}

void ZembleUniverseWidget::hide()
{
    sendShowcaseEvent("help_show");
    sendShowcaseEvent("universe_hide");
    // The clock restarts with the new wait, so a click that ends a showing early also starts a
    // full waiting time.
    clock_ = JTime();
    waitTime_ = waitTime();
    state_ = kWaiting;
}

void ZembleUniverseWidget::buttonClicked(JButton* /*button*/)
{
    hide();
}

void ZembleUniverseWidget::describe(std::string& out) const
{
    Widget::describe(out);
    out += " state=" + std::to_string(state_);
}
