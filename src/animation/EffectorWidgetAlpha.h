#pragma once

#include "animation/EffectorWidget.h"

class Widget;

// Fades the target's alpha from `from` to `to` ("EfxAlpha"), clamped to
// [0, 1]; at the end the target gets `to` exactly.
class EffectorWidgetAlpha : public EffectorWidget {
public:
    // From 0 to 1 (XML reads 1 for a missing "from" or "to").
    EffectorWidgetAlpha();
    // Stores the target without the virtual setTarget.
    EffectorWidgetAlpha(Widget* target, double delaySeconds, double durationSeconds, float from, float to);

    void apply(float value) override;
    // EffectorWidget::load, then "from" and "to" (default 1 each).
    bool load(const TiXmlElement* element) override;
    // Swaps from and to.
    void reverse() override;

    void setFrom(float from) { from_ = from; }
    void setTo(float to) { to_ = to; }
    float getFrom() const { return from_; }
    float getTo() const { return to_; }

protected:
    // At the end of the run: alpha `to` exactly and the finished flag.
    void finishAtEnd();

private:
    float from_ = 0.0f;
    float to_ = 1.0f;
};
