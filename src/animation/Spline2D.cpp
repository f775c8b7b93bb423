/*
 * Evaluates a smooth curve that passes through its control points, which are stored flattened to z
 * 0. sampleAt picks the section t falls in and blends its two ends, using the outer neighbours for
 * the slope.
 */
#include "animation/Spline2D.h"

#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>

void Spline2D::addPoint(const ofPoint& point)
{
    points_.push_back(ofPoint(point.x, point.y, 0.0f));
}

ofPoint Spline2D::sampleAt(float t) const
{
    const size_t n = points_.size();
    if (n == 0) {
        ofLog(OF_LOG_ERROR, "Spline2D: sampled without control points");
        return ofPoint(0.0f, 0.0f, 0.0f);
    }
    if (n == 1)
        return points_[0];
    // A parameter that is not a number samples the start.
    t = t >= 0.0f ? std::min(t, 0.9999f) : 0.0f;
    // With 3 points, t 0.75 gives s 1.5: section 1, halfway. The cap below 1 keeps i at n - 2 or
    // less, so points_[i + 1] exists; missing outer neighbours repeat the end point.
    float s = static_cast<float>(n - 1) * t;
    size_t i = static_cast<size_t>(std::floor(s));
    float mu = s - static_cast<float>(i);
    const ofPoint& p0 = points_[i > 0 ? i - 1 : 0];
    const ofPoint& p1 = points_[i];
    const ofPoint& p2 = points_[i + 1];
    const ofPoint& p3 = points_[std::min(i + 2, n - 1)];
    float mu2 = mu * mu;
    float mu3 = mu2 * mu;
    auto cubic = [&](float a, float b, float c, float d) {
        float a0 = d - c - a + b;
        float a1 = a - b - a0;
        float a2 = c - a;
        return a0 * mu3 + a1 * mu2 + a2 * mu + b;
    };
    return ofPoint(cubic(p0.x, p1.x, p2.x, p3.x), cubic(p0.y, p1.y, p2.y, p3.y), 0.0f);
}
