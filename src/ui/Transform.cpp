/*
 * Does the arithmetic of 2-D affine maps: moving points and rectangles, composing, inverting and
 * widening to a 4x4 matrix. The composing methods return new values and leave their operands
 * unchanged, so an unused result is lost.
 */
#include "ui/Transform.h"

#include <algorithm>
#include <cmath>

ofPoint Transform::applyToPoint(const ofPoint& point) const
{
    return ofPoint(a * point.x + c * point.y + tx, b * point.x + d * point.y + ty, 0.0f);
}

ofRectangle Transform::applyToRect(const ofRectangle& rect) const
{
    // All four corners are needed because a rotation can make any of them the extreme. A quarter
    // turn sends (0, 0, 2, 1) to about x -1, y 0, width 1, height 2.
    const ofPoint corners[4] = {
        applyToPoint(ofPoint(rect.x, rect.y)),
        applyToPoint(ofPoint(rect.x + rect.width, rect.y)),
        applyToPoint(ofPoint(rect.x, rect.y + rect.height)),
        applyToPoint(ofPoint(rect.x + rect.width, rect.y + rect.height)),
    };
    float left = corners[0].x;
    float right = corners[0].x;
    float top = corners[0].y;
    float bottom = corners[0].y;
    for (const ofPoint& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return ofRectangle(left, top, right - left, bottom - top);
}

Transform Transform::translated(float x, float y) const
{
    // The offset passes through the linear part first: at scale 2, translated(5, 0) adds 10 to tx.
    return Transform(a, b, c, d, a * x + c * y + tx, b * x + d * y + ty);
}

Transform Transform::scaled(float sx, float sy) const
{
    return Transform(a * sx, b * sx, c * sy, d * sy, tx, ty);
}

Transform Transform::rotated(float radians) const
{
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    return Transform(a * cs + c * sn, b * cs + d * sn, c * cs - a * sn, d * cs - b * sn, tx, ty);
}

Transform Transform::concat(const Transform& t1, const Transform& t2)
{
    return Transform(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                     t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                     t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

Transform Transform::inverse() const
{
    // g is the reciprocal of the determinant. For scale 2 with tx 10 it is 0.25, giving scale 0.5
    // and tx -5, which takes 16 back to 3.
    float g = 1.0f / (a * d - b * c);
    return Transform(d * g, -b * g, -c * g, a * g, g * (c * ty - d * tx), g * (b * tx - a * ty));
}

Matrix4x4 Transform::toMatrix4x4() const
{
    Matrix4x4 matrix;
    matrix[0] = a;
    matrix[1] = b;
    matrix[4] = c;
    matrix[5] = d;
    matrix[12] = tx;
    matrix[13] = ty;
    return matrix;
}
