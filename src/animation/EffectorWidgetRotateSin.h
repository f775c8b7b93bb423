#pragma once

#include "animation/EffectorWidget.h"

// Rocks the target's rotation endlessly about a centre angle
// ("EfxRotateSin"): centre + amplitude · sin(π · speed · t + phase) degrees,
// t the local time in seconds. Never finishes. Without a target its time
// runs on and nothing changes.
class EffectorWidgetRotateSin : public EffectorWidget {
public:
    EffectorWidgetRotateSin();

    void update(JTime dt) override;
    // EffectorWidget::load, then "speed", "amp", "original" and "phase" (default 0 each).
    bool load(const TiXmlElement* element) override;

    void setSpeed(float speed) { speed_ = speed; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    void setCentre(float degrees) { centre_ = degrees; }
    void setPhase(float radians) { phase_ = radians; }

private:
    float speed_ = 0.0f;
    float amplitude_ = 0.0f;
    float centre_ = 0.0f;
    float phase_ = 0.0f;
};
