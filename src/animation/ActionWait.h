#pragma once

#include "animation/Action.h"

// Changes nothing and only takes time: its delay plus its duration
// ("EfxWait"). "range" can replace the delay by a random one, drawn once at
// load.
class ActionWait : public Action {
public:
    ActionWait();
    ~ActionWait() override;

    // Finished when the local time reaches the duration.
    void apply(float value) override;
    // EffectorWidget::load; then "range" (up to two numbers a and b, default
    // "-1 0"): when a ≥ 0, the delay becomes a random value in [0, |b|)
    // seconds (0 when b is 0 or |a| + b ≤ 0). Always true.
    bool load(const TiXmlElement* element) override;
};
