#pragma once

#include "animation/EffectorImage.h"

// Turns the target at a constant speed (degrees per second), wrapping into
// [0, 360). Keeps no time of its own.
class EffectorImageRotateSpeed : public EffectorImage {
public:
    EffectorImageRotateSpeed(Widget* target, float degreesPerSecond);

    void update(JTime dt) override;

private:
    float speed_;
};
