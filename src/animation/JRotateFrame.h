#pragma once

#include "animation/JAniFrame.h"
#include "core/JTime.h"

class TiXmlElement;
class Widget;

// "RotateFrame": an angle in degrees ("angle"), blended on the plain values.
class JRotateFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override {}
    float getAngle() const { return angle_; }

private:
    float angle_ = 0.0f;
};
