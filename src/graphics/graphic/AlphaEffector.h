#pragma once

#include "graphics/graphic/Effector.h"

namespace graphic {

// Fades the node's alpha from `from` to `to` (0..255) across the window.
class AlphaEffector : public Effector {
public:
    AlphaEffector(float start, float end, bool loop, float from, float to, int unused = 0)
        : Effector(start, end, loop), from(from), to(to), unused(unused)
    {
    }
    void apply() override;
    void onEnd() override;

    float from = 0.0f;
    float to = 0.0f;
    int unused = 0;
};

} // namespace graphic
