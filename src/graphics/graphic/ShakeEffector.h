#pragma once

#include "graphics/graphic/Effector.h"

namespace graphic {

// An offset shake (kind 0) or a rotation wobble (kind 1).
class ShakeEffector : public Effector {
public:
    // Offset shake.
    ShakeEffector(float start, float end, bool loop, float amplitudeX, float frequencyX, float amplitudeY,
                  float frequencyY);
    // Rotation wobble between `from` and `to` (radians), `cycles` times.
    ShakeEffector(float start, float end, bool loop, float from, float to, int unused, int cycles);
    void apply() override;

    float amplitudeX = 0.0f;
    float frequencyX = 0.0f;
    float amplitudeY = 0.0f;
    float frequencyY = 0.0f;
    int kind = 0;
    float from = 0.0f;
    float to = 0.0f;
    int unused = 0;
    int cycles = 0;
};

} // namespace graphic
