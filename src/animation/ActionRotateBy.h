#pragma once

#include "animation/ActionTarget.h"

// Turns the target by an angle in degrees from the rotation it has at the
// first apply ("EfxRotateBy"). Ends when its local time reaches its duration.
class ActionRotateBy : public ActionTarget<Widget> {
public:
    ActionRotateBy();
    ~ActionRotateBy() override;

    void apply(float value) override;
    // Effector::reset; the start is read again at the next apply.
    void reset() override;
    // EffectorWidget::load; "angle" (a number, or two for a random value
    // between them); the start goes back to 0.
    bool load(const TiXmlElement* element) override;

    float getStart() const { return start_; }
    float getAngle() const { return angle_; }

private:
    float start_ = 0.0f;
    float angle_ = 0.0f;
    bool capturePending_ = true;
};
