/*
 * Declares an effector that slides its node between two fixed points, optionally eased by a
 * modifier.
 */
#pragma once

#include "graphics/graphic/EffectorWithTimeModifier.h"
#include "types/ofPoint.h"

namespace graphic {

class MoveEffector : public EffectorWithTimeModifier {
public:
    MoveEffector(float start, float end, bool loop, const ofPoint& from, const ofPoint& to,
                 modifiers::BaseModifier* modifier = nullptr)
        : EffectorWithTimeModifier(start, end, loop, modifier), from(from), to(to)
    {
    }
    void apply() override;
    // Copies the whole effector, base part included; the caller receives a new heap object.
    MoveEffector* clone() const override { return new MoveEffector(*this); }

    ofPoint from;
    ofPoint to;
};

} // namespace graphic
