#pragma once

#include "animation/EffectorWidgetAlpha.h"

// Dips the target's alpha from `from` by the amplitude in the middle of the
// run and back ("EfxAlphaAmp"); at the end the target gets `to` exactly.
class EffectorWidgetAlphaAmp : public EffectorWidgetAlpha {
public:
    EffectorWidgetAlphaAmp();

    void apply(float value) override;
    // EffectorWidgetAlpha::load, then "amp" (default 0).
    bool load(const TiXmlElement* element) override;

    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float getAmplitude() const { return amplitude_; }

private:
    float amplitude_ = 0.0f;
};
