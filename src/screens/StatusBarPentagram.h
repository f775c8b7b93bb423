#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

class Label;
class ProgressBarWidget;

// "StatusBarPentagram": the light indicator. The bar "pentagram_progress"
// shows the eased light percentage, "pentagram_stat" the light units as
// "count/maximum", "pentagram_more" the time to the next unit (hidden at full
// light and with unlimited light), the button "pentagram_btn" takes the state
// named by the light type, "label_infinity" marks unlimited light, and the
// animations "flash_on" / "flash_off" flash while the light is at 5 % or less.
class StatusBarPentagram : public Widget, public EventListener {
public:
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    // " shown=P": the percentage last drawn on the bar.
    void describe(std::string& out) const override;
    bool onEvent(const Event& event) override;

    // The bar and the units text for percentage p; nothing without the bar.
    void setProgress(double percent);
    // Button state, unlimited mark, flashing and the timer's visibility for
    // the light percentage.
    void refreshButton(int percent);
    // The countdown to the next unit, written when its second changes.
    void updateTimer();

    double getShownPercent() const { return shownPercent_; }
    // "n/m": n light units of `percent` % of `maxPower` (a fraction above 0.95
    // counts as a whole unit), m = maxPower / increment; an increment of 0
    // divides the units by 1 and gives 0 for m.
    static std::string unitsText(double percent, uint64_t maxPower, uint64_t increment);

private:
    WeakRef<ProgressBarWidget> progressBar_;
    WeakRef<Label> moreLabel_;
    WeakRef<Label> statLabel_;
    double shownPercent_ = 0.0;
    int64_t lastSeconds_ = 0;
};
