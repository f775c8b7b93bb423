#pragma once

#include "animation/EffectorWidget.h"
#include "types/ofRectangle.h"

// Scales the target's frame about the centre of its base frame from `from` to
// `to` ("EfxScale"). The base frame is taken at the first apply and kept
// across resets.
class EffectorWidgetScale : public EffectorWidget {
public:
    // Delay 0, duration 0.25 s.
    EffectorWidgetScale();

    void apply(float value) override;
    // EffectorWidget::load, then "from" and "to" (default 1 each).
    bool load(const TiXmlElement* element) override;
    // Swaps from and to.
    void reverse() override;

    void setFrom(float from) { from_ = from; }
    void setTo(float to) { to_ = to; }
    float getFrom() const { return from_; }
    float getTo() const { return to_; }

private:
    float from_ = 1.0f;
    float to_ = 1.0f;
    // A width of exactly 0 means not taken yet.
    ofRectangle base_{0.0f, 0.0f, 0.0f, 0.0f};
};
