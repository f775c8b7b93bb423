/*
 * Compares a tap with the stored one by elapsed time and straight-line distance. Ask isDoubleTap()
 * before calling tap(), which overwrites the point and restarts the clock.
 */
#include "planet/DoubleTapDetector.h"

#include <cmath>

bool DoubleTapDetector::isDoubleTap(const ofPoint& point) const
{
    const float dx = point.x - last_.x;
    const float dy = point.y - last_.y;
    return clock_.seconds() <= kMaxSeconds && std::sqrt(dx * dx + dy * dy) < kMaxDistance;
}

void DoubleTapDetector::tap(const ofPoint& point)
{
    last_ = point;
    clock_ = JTime::zero;
}
