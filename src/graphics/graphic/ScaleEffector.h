/*
 * Declares an effector that scales its node between two factors, optionally eased by a modifier.
 */
#pragma once

#include "graphics/graphic/EffectorWithTimeModifier.h"

namespace graphic {

// Axis 0 horizontal, 1 vertical, 2 both; any other axis changes nothing.
class ScaleEffector : public EffectorWithTimeModifier {
public:
    ScaleEffector(float start, float end, bool loop, float from, float to, int unused, int axis,
                  modifiers::BaseModifier* modifier = nullptr)
        : EffectorWithTimeModifier(start, end, loop, modifier), from(from), to(to), unused(unused), axis(axis)
    {
    }
    void apply() override;
    ScaleEffector* clone() const override { return new ScaleEffector(*this); }

    // Both ends are handed to the node as they are, not multiplied by the scale it had at the
    // start.
    float from = 0.0f;
    float to = 0.0f;
    int unused = 0;
    int axis = 2;
};

} // namespace graphic
