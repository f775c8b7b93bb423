/*
 * Counts down to the end of a timed offer or sale: willAppear finds the label and draws once, then
 * update calls refresh every frame, which does its work only when the clock's second has moved on.
 */
#include "screens/StatusBarActionBox.h"

#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "model/GameClock.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

#include <cstdint>
#include <string>

void StatusBarActionBox::willAppear()
{
    Widget::willAppear();
    timerLabel_.reset(findChildAs<Label>("timer", true));
    // Clears the remembered second, so that refresh draws now even when the widget reappears
    // within the second it last drew.
    lastRefresh_ = 0;
    refresh();
}

void StatusBarActionBox::update(JTime elapsed)
{
    Widget::update(elapsed);
    refresh();
}

void StatusBarActionBox::refresh()
{
    Label* label = timerLabel_.get();
    // Returns before setVisible, so without the label the visibility stays as it was.
    if (label == nullptr)
        return;
    const int64_t now = GameClock::currentTime();
    if (lastRefresh_ == now)
        return;
    lastRefresh_ = now;
    // The seconds left of the offer, then of the sale (0 or less: none runs).
    ScreenServices* services = ScreenServices::instance();
    int64_t seconds = services != nullptr ? services->getOfferSecondsLeft() : 0;
    if (seconds <= 0)
        seconds = services != nullptr ? services->getSaleSecondsLeft() : 0;
    if (seconds != 0) {
        const std::string format = ScreenServices::text(getString("alias", "%s"));
        label->setText(false, formatText(format, formatTimeSpan(static_cast<long>(seconds), label->getTextColor(),
                                                                kTimeSpanFull)));
    }
    setVisible(seconds > 0);
}
