#pragma once

#include "core/Matrix4x4.h"
#include "types/ofPoint.h"
#include "types/ofRectangle.h"

// A 2-D affine matrix (a, b, c, d, tx, ty): a point (x, y) maps to
// (a·x + c·y + tx, b·x + d·y + ty). The default value is the identity.
class Transform {
public:
    Transform() = default;
    Transform(float pa, float pb, float pc, float pd, float ptx, float pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty)
    {
    }

    static Transform identity() { return Transform(); }

    // z of the result is 0.
    ofPoint applyToPoint(const ofPoint& point) const;
    // The axis-aligned bounding box of the four transformed corners.
    ofRectangle applyToRect(const ofRectangle& rect) const;

    // Each of these applies its step to points before this transform.
    Transform translated(float x, float y) const;
    Transform scaled(float sx, float sy) const;
    Transform rotated(float radians) const;

    // t1 followed by t2.
    static Transform concat(const Transform& t1, const Transform& t2);
    // A singular transform gives values that are not finite.
    Transform inverse() const;

    // The same mapping as a GL matrix: the identity with elements 0 = a,
    // 1 = b, 4 = c, 5 = d, 12 = tx, 13 = ty (column-major).
    Matrix4x4 toMatrix4x4() const;

    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;
};
