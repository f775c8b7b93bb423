#pragma once

#include "graphics/ofColor.h"

// The drawing style: the current colour (0..255), the tint (factors 0..1) and
// the fixed shape settings.
class ofStyle {
public:
    ofStyle() : color(255.0f, 255.0f, 255.0f, 255.0f), tint(1.0f, 1.0f, 1.0f, 1.0f) {}
    virtual ~ofStyle() = default;
    ofStyle(const ofStyle&) = default;
    ofStyle& operator=(const ofStyle&) = default;

    ofColor color;
    ofColor tint;
    int polyMode = 100130; // odd winding rule
    int rectMode = 0;      // corner
    bool bFill = true;
    bool blending = false;
    bool smoothing = false;
    int circleResolution = 20;
    float lineWidth = 1.0f;
};
