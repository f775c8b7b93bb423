#pragma once

#include "graphics/graphic/Effector.h"
#include "types/ofPoint.h"

namespace graphic {

// A bounce off one side of the node (sides 1 left, 2 right, 3 bottom, 4 top)
// that dies away; mode 1 also squashes the node against that side.
class JellyEffector : public Effector {
public:
    JellyEffector(float start, float end, bool loop, const ofPoint& rest, int mode, int amplitude, int side,
                  int cycles)
        : Effector(start, end, loop), mode(mode), rest(rest), amplitude(amplitude), side(side), cycles(cycles)
    {
    }
    void apply() override;
    void onStart() override;

    int mode = 0;
    ofPoint rest;
    ofPoint edge;
    int amplitude = 0;
    int side = 0;
    float directionX = 0.0f;
    float directionY = 0.0f;
    int cycles = 0;
};

} // namespace graphic
