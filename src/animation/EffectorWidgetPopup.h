#pragma once

#include "animation/EffectorGroup.h"
#include "animation/EffectorWidget.h"

// Pops its target in ("EfxPopup"): a fade from alpha 0 to 1 and a growth from
// half size to full size, side by side, over the popup's duration and with its
// easing. The two parts run in a group of the popup's own; the popup's delay,
// time and finished flag play no part, so "delay" has no effect and its
// delegate is never told (a dialog asks whether it is still animating).
// Duration and easing are handed to the parts by setTarget: set them first.
// A part leaves once it has finished; the popup then has nothing left to
// retarget or reverse.
class EffectorWidgetPopup : public EffectorWidget {
public:
    EffectorWidgetPopup();
    ~EffectorWidgetPopup() override;

    void update(JTime dt) override;
    bool isFinished() const override;
    // Stores the target; with one, each remaining part takes it, then the
    // popup's duration and easing.
    void setTarget(Widget* widget) override;
    // Alpha from 1 to 0 and scale from 1 to half size.
    void reverse() override;

private:
    EffectorGroup parts_;
};
