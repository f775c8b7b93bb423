#pragma once

#include "animation/EffectorWidgetScale.h"

// Shrinks the target's transform scale by the amplitude in the middle of the
// run and back ("EfxScaleAmp"); the scale never exceeds 1, and at the end it
// is `to` (1) exactly.
class EffectorWidgetScaleAmp : public EffectorWidgetScale {
public:
    EffectorWidgetScaleAmp();

    void apply(float value) override;
    // EffectorWidget::load, then "amp" (default 0); "from" and "to" stay 1.
    bool load(const TiXmlElement* element) override;

    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float getAmplitude() const { return amplitude_; }

private:
    float amplitude_ = 0.0f;
};
