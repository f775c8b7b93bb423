/*
 * Samples a spline at the eased value and puts the target there, in the z = 0 plane.
 */
#include "animation/EffectorWidgetSplineMove.h"

#include "ui/Widget.h"

EffectorWidgetSplineMove::EffectorWidgetSplineMove() = default;

void EffectorWidgetSplineMove::apply(float value)
{
    // Guards against adding the control points to the spline twice.
    if (!built_) {
        built_ = true;
        for (const ofPoint& point : points_)
            spline_.addPoint(point);
    }
    ofPoint p = spline_.sampleAt(value);
    if (Widget* target = getTarget())
        target->setPosition(ofPoint(p.x, p.y, 0.0f));
    if (value >= 1.0f)
        setFinished(true);
}
