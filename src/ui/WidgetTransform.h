#pragma once

#include "core/Angle.h"
#include "types/ofPoint.h"
#include "ui/Transform.h"

// A widget's position, scale, rotation and pivot, and the matrix they make.
// The matrix maps a local point p to position + pivot + R(S(p − pivot)).
class WidgetTransform {
public:
    // A pivot whose z is this follows the centre of the widget's frame.
    static constexpr float kAutomaticPivot = -1.0f;

    virtual ~WidgetTransform() = default;

    const ofPoint& getPosition() const { return position_; }
    const ofPoint& getScale() const { return scale_; }
    const Angle& getRotation() const { return rotation_; }
    const ofPoint& getPivot() const { return pivot_; }
    bool isPivotAutomatic() const { return pivot_.z == kAutomaticPivot; }

    // Each setter marks the matrix for recomputation only when the value changes.
    void setPosition(const ofPoint& position);
    void setScale(const ofPoint& scale);
    void setRotation(const Angle& rotation);
    void setPivot(const ofPoint& pivot);

    const Transform& getMatrix() const;

private:
    ofPoint position_{0.0f, 0.0f, 0.0f};
    ofPoint scale_{1.0f, 1.0f, 0.0f};
    Angle rotation_;
    ofPoint pivot_{0.0f, 0.0f, kAutomaticPivot};
    mutable Transform matrix_;
    mutable bool matrixDirty_ = true;
};
