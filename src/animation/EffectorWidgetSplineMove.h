#pragma once

#include "animation/EffectorWidget.h"
#include "animation/Spline2D.h"
#include "types/ofPoint.h"

#include <vector>

// Flies the target along a spline through the control points (the spline is
// built at the first apply; points added later are ignored). It ends when the
// eased value first reaches 1, without a final snap to the last point.
class EffectorWidgetSplineMove : public EffectorWidget {
public:
    EffectorWidgetSplineMove();

    void apply(float value) override;

    // The control points, filled by the caller.
    std::vector<ofPoint>& points() { return points_; }

private:
    std::vector<ofPoint> points_;
    Spline2D spline_;
    bool built_ = false;
};
