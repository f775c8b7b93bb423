/*
 * Holds one scale for x and y, applied alone or blended with the next.
 */
#pragma once

#include "animation/JAniFrame.h"
#include "core/JTime.h"
#include "types/ofPoint.h"

class TiXmlElement;
class Widget;

// "ScaleFrame": a scale ("scale", "x, y").
class JScaleFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    // A scale may be applied any number of times, so nothing is re-armed.
    void rearm() override {}
    const ofPoint& getScale() const { return scale_; }

private:
    ofPoint scale_{1.0f, 1.0f, 0.0f};
};
