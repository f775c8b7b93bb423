/*
 * Declares an effector that turns its node from one angle to another, optionally eased.
 */
#pragma once

#include "graphics/graphic/EffectorWithTimeModifier.h"

namespace graphic {

class RotateEffector : public EffectorWithTimeModifier {
public:
    RotateEffector(float start, float end, bool loop, float from, float to, int unused = 0,
                   modifiers::BaseModifier* modifier = nullptr)
        : EffectorWithTimeModifier(start, end, loop, modifier), from(from), to(to), unused(unused)
    {
    }
    void apply() override;
    RotateEffector* clone() const override { return new RotateEffector(*this); }

    // Interpolated as plain numbers with no shortest way round, so a span of several turns is
    // played in full.
    float from = 0.0f;
    float to = 0.0f;
    int unused = 0;
};

} // namespace graphic
