#pragma once

#include "animation/EffectorImage.h"

// Pulses the target's uniform scale about 1: 1 + amplitude · sin(speed · π · t),
// t the local time in seconds.
class EffectorImageScaleSin : public EffectorImage {
public:
    EffectorImageScaleSin(Widget* target, float speed, float amplitude);

    void update(JTime dt) override;

private:
    float speed_;
    float amplitude_;
};
