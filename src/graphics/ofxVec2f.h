#pragma once

#include "types/ofPoint.h"

#include <cmath>

// A 2-D vector on the kit's point.
class ofxVec2f : public ofPoint {
public:
    ofxVec2f(float px = 0.0f, float py = 0.0f) : ofPoint(px, py) {}
    float length() const { return std::sqrt(x * x + y * y); }
};
