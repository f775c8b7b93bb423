#pragma once

#include "graphics/graphic/EffectorWithTimeModifier.h"
#include "types/ofPoint.h"

namespace graphic {

// Flattens the node against a wall on one side, by up to `depth` of its size,
// until the progress reaches `limit`; reverse 1 plays it back out.
class PressAgainstWallEffector : public EffectorWithTimeModifier {
public:
    PressAgainstWallEffector(float start, float end, bool loop, const ofPoint& rest, int side, int reverse,
                             modifiers::BaseModifier* modifier, float depth, float sizeFactor, float limit)
        : EffectorWithTimeModifier(start, end, loop, modifier), depth(depth), side(side), rest(rest),
          reverse(reverse), sizeFactor(sizeFactor), limit(limit)
    {
    }
    void apply() override;
    void onStart() override;

    float depth = 0.0f;
    int side = 0;
    ofPoint rest;
    ofPoint wall;
    int axis = -1;
    int reverse = 0;
    float sizeFactor = 1.0f;
    float limit = 1.0f;
    bool done = false;
};

} // namespace graphic
