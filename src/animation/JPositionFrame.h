/*
 * Holds one planar point, a stop on the way of the track's widget.
 */
#pragma once

#include "animation/JAniFrame.h"
#include "core/JTime.h"
#include "types/ofPoint.h"

class TiXmlElement;
class Widget;

// "PositionFrame": a position ("pos", "x, y").
class JPositionFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    // Empty because apply acts on every call, with no fired flag.
    void rearm() override {}
    const ofPoint& getPoint() const { return point_; }

private:
    ofPoint point_{0.0f, 0.0f, 0.0f};
};
