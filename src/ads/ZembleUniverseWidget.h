#pragma once

#include "core/JTime.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

// The showcase button's timing (layout tag "ZembleUniverseWidget"): it waits
// "promo_universe_timeout" seconds (a random time between the pair), then,
// when the showcase may be offered, shows for "promo_universe_showtime"
// seconds, and so on. Showing and hiding are the events "help_hide" and
// "universe_show", "help_show" and "universe_hide", which the screen's
// animations follow. A child "universe" that is a `PromoButtonSelector`
// chooses the button on show; a click on it ends the showing.
class ZembleUniverseWidget : public Widget, public JButtonDelegate {
public:
    enum State { kWaiting = 0, kShowing = 1 };

    ZembleUniverseWidget() = default;

    void willAppear() override;
    void update(JTime frameTime) override;
    void describe(std::string& out) const override;
    void buttonClicked(JButton* button) override;

    void tryShow();
    virtual void show();
    virtual void hide();

    int getState() const { return state_; }
    JTime getWaitTime() const { return waitTime_; }
    JTime getShowTime() const { return showTime_; }

    // The random waiting and showing times.
    static JTime waitTime();
    static JTime showTime();
    // The showcase may be offered: its switch, enough discovered elements and
    // the notifications option on.
    static bool mayOffer();

private:
    void sendShowcaseEvent(const char* name);

    int state_ = kWaiting;
    JTime clock_;
    JTime waitTime_;
    JTime showTime_;
};
