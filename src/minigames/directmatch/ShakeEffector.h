#pragma once

#include "graphics/graphic/Effector.h"

namespace zo_directmatch {

// Swings its tile between two angles, `cycles` times a second: out to `to`
// in the first half of a cycle and back to `from` in the second.
class ShakeEffector : public graphic::Effector {
public:
    ShakeEffector(float start, float end, bool loop, float from, float to, int cycles)
        : graphic::Effector(start, end, loop), from(from), to(to), cycles(cycles)
    {
    }

    void apply() override;

    float from = 0.0f;
    float to = 0.0f;
    int cycles = 1;
};

} // namespace zo_directmatch
