#pragma once

#include "animation/EffectorWidget.h"
#include "types/ofRectangle.h"

// Tweens the target's whole frame from `from` to `to`; at the end the target
// gets `to` exactly.
class EffectorWidgetRectangle : public EffectorWidget {
public:
    // Delay 0, duration 0.25 s.
    EffectorWidgetRectangle();

    void apply(float value) override;
    // Swaps from and to.
    void reverse() override;

    void setFrom(const ofRectangle& from) { from_ = from; }
    void setTo(const ofRectangle& to) { to_ = to; }

private:
    ofRectangle from_{0.0f, 0.0f, 0.0f, 0.0f};
    ofRectangle to_{0.0f, 0.0f, 0.0f, 0.0f};
};
