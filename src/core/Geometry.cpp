/*
 * Implements stateless 2-D helpers for angles, lengths, interpolation and overlap, and a reader
 * for points written as text. Angles are degrees at the interface and become radians only around
 * the maths calls.
 */
#include "core/Geometry.h"

#include "core/StringUtils.h"
#include "utils/ofUtils.h"

#include <cmath>
#include <vector>

namespace geometry_detail {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

} // namespace geometry_detail

ofPoint pointFromAngle(float degrees)
{
    float a = degrees * geometry_detail::kDegreesToRadians;
    return ofPoint(std::cos(a), std::sin(a), 0.0f);
}

float angleOfVector(const ofPoint& point)
{
    return std::atan2(point.y, point.x) * geometry_detail::kRadiansToDegrees;
}

float angleBetween(const ofPoint& p, const ofPoint& q)
{
    // The cross product over the dot product gives the signed angle without normalising: p = (1,
    // 0) and q = (0, 1) give atan2(1, 0), which is 90.
    return std::atan2(p.x * q.y - q.x * p.y, p.x * q.x + p.y * q.y) * geometry_detail::kRadiansToDegrees;
}

ofPoint lerpPoint(const ofPoint& p, const ofPoint& q, float t)
{
    return ofPoint(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z);
}

float pointLength(const ofPoint& point)
{
    return std::sqrt(point.x * point.x + point.y * point.y);
}

ofPoint pointNormalized(const ofPoint& point)
{
    float length = pointLength(point);
    return ofPoint(point.x / length, point.y / length, 0.0f);
}

bool rectsOverlap(const ofRectangle& a, const ofRectangle& b)
{
    // Compares the distance of the centres with half the summed sizes: two widths of 10 at x = 0
    // and x = 10 give 10 < 10, which is false.
    float dx = std::fabs((a.x + a.width / 2.0f) - (b.x + b.width / 2.0f));
    float dy = std::fabs((a.y + a.height / 2.0f) - (b.y + b.height / 2.0f));
    return dx < (a.width + b.width) / 2.0f && dy < (a.height + b.height) / 2.0f;
}

ofPoint parsePoint(const std::string& text, const ofPoint& def)
{
    std::vector<std::string> pieces;
    splitString(pieces, text, " ,", true);
    // With a default of (1, 2, 3), the text "5" gives (5, 2, 3).
    ofPoint point = def;
    if (pieces.size() > 0)
        point.x = ofToFloat(pieces[0]);
    if (pieces.size() > 1)
        point.y = ofToFloat(pieces[1]);
    if (pieces.size() > 2)
        point.z = ofToFloat(pieces[2]);
    return point;
}
