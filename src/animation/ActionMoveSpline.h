#pragma once

#include "animation/Action.h"
#include "types/ofPoint.h"

#include <memory>
#include <vector>

class Spline2D;

// Moves the target along a spline through control points in its parent's
// coordinates ("EfxMoveSpline"): its position, or with "center" its centre,
// follows the curve. The spline is built at the first apply and kept for the
// action's life. Ends when the eased value first reaches 1, without a snap to
// the last point. Without a target it changes nothing.
class ActionMoveSpline : public Action {
public:
    ActionMoveSpline();
    // Deletes the spline.
    ~ActionMoveSpline() override;

    void apply(float value) override;
    // EffectorWidget::load; "center" (an integer, only when present); the
    // "Point" children ("coor_x", "coor_y"; z 0) replace the point list.
    bool load(const TiXmlElement* element) override;

    const std::vector<ofPoint>& getPoints() const { return points_; }
    bool isCentred() const { return centre_ != 0; }

private:
    std::vector<ofPoint> points_;
    std::unique_ptr<Spline2D> spline_;
    int centre_ = 0;
};
