#pragma once

#include "types/ofPoint.h"

#include <cstddef>
#include <vector>

// A 2-D curve through control points: cubic interpolation through the four
// neighbouring points, every section taking an equal share of the parameter.
class Spline2D {
public:
    void addPoint(const ofPoint& point);
    void clear() { points_.clear(); }
    size_t size() const { return points_.size(); }

    // t is clamped to [0, 0.9999], so the last point is never quite reached.
    // One point gives that point; none logs an error and gives (0, 0).
    ofPoint sampleAt(float t) const;

private:
    std::vector<ofPoint> points_;
};
