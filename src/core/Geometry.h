#pragma once

#include "types/ofPoint.h"
#include "types/ofRectangle.h"

#include <string>

// 2-D helpers on kit points and rectangles; z is ignored unless stated.

// The unit vector (cos a, sin a, 0) of an angle in degrees.
ofPoint pointFromAngle(float degrees);
// The direction of a vector in degrees, between -180 and 180.
float angleOfVector(const ofPoint& point);
// The signed angle in degrees from p to q.
float angleBetween(const ofPoint& p, const ofPoint& q);
// x and y from p (t = 0) to q (t = 1), t not clamped; z from p.
ofPoint lerpPoint(const ofPoint& p, const ofPoint& q, float t);
float pointLength(const ofPoint& point);
// (x / length, y / length, 0); a zero vector gives values that are not numbers.
ofPoint pointNormalized(const ofPoint& point);
// Whether the rectangles share a positive area (touching edges do not count).
bool rectsOverlap(const ofRectangle& a, const ofRectangle& b);
// Up to three numbers split at spaces and commas set x, y and z; missing ones
// keep the default's values.
ofPoint parsePoint(const std::string& text, const ofPoint& def);
