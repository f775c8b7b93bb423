#pragma once

#include <string>

// What a keyframe skeleton command drives: the skeleton animation widget
// implements it, so that the keyframe player needs nothing from the layer
// the skeleton lives in.
class SkeletonControl {
public:
    virtual ~SkeletonControl() = default;

    // Starts the named animation, looping or once.
    virtual void play(const std::string& name, bool loop) = 0;
    // Mirrors the skeleton along x and y.
    virtual void setFlip(bool x, bool y) = 0;
};
