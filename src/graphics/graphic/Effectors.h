#pragma once

#include "graphics/graphic/Effector.h"
#include "graphics/graphic/Modifiers.h"
#include "types/ofPoint.h"

#include <memory>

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

// An effector whose progress is eased by an optional modifier (owned).
class EffectorWithTimeModifier : public Effector {
public:
    EffectorWithTimeModifier(float start, float end, bool loop, modifiers::BaseModifier* modifier)
        : Effector(start, end, loop), modifier(modifier)
    {
    }
    EffectorWithTimeModifier(const EffectorWithTimeModifier& other);
    EffectorWithTimeModifier& operator=(const EffectorWithTimeModifier&) = delete;

    // (time − start) / (end − start), or 1 for an empty window, through the
    // modifier when there is one.
    virtual float progress() const;
    // A copy of the base fields with its own modifier.
    virtual EffectorWithTimeModifier* clone() const;

    std::unique_ptr<modifiers::BaseModifier> modifier;
};

class MoveEffector : public EffectorWithTimeModifier {
public:
    MoveEffector(float start, float end, bool loop, const ofPoint& from, const ofPoint& to,
                 modifiers::BaseModifier* modifier = nullptr)
        : EffectorWithTimeModifier(start, end, loop, modifier), from(from), to(to)
    {
    }
    void apply() override;
    MoveEffector* clone() const override { return new MoveEffector(*this); }

    ofPoint from;
    ofPoint to;
};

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

    float from = 0.0f;
    float to = 0.0f;
    int unused = 0;
    int axis = 2;
};

class RotateEffector : public EffectorWithTimeModifier {
public:
    RotateEffector(float start, float end, bool loop, float from, float to, int unused = 0,
                   modifiers::BaseModifier* modifier = nullptr)
        : EffectorWithTimeModifier(start, end, loop, modifier), from(from), to(to), unused(unused)
    {
    }
    void apply() override;
    RotateEffector* clone() const override { return new RotateEffector(*this); }

    float from = 0.0f;
    float to = 0.0f;
    int unused = 0;
};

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
