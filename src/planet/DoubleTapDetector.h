#pragma once

#include "core/JTime.h"
#include "types/ofPoint.h"

// Tells a second tap close in time and place to the one before it.
class DoubleTapDetector {
public:
    static constexpr float kMaxDistance = 8.0f;
    static constexpr double kMaxSeconds = 0.25;

    // Within the time and distance of the last tap.
    bool isDoubleTap(const ofPoint& point) const;
    // The tap becomes the last one and the clock starts again.
    void tap(const ofPoint& point);
    void advance(const JTime& dt) { clock_ += dt; }

private:
    ofPoint last_;
    JTime clock_;
};
