/*
 * Checks flat matrix maths against small cases worked out by hand. Plain transforms come first,
 * then the matrix that a widget transform builds from position, pivot, rotation and scale, and
 * last the overlap of two rectangles. Wherever a partial turn is involved the comparison has a
 * tolerance, because float sines and cosines are not exact.
 */
#include "UiTestSupport.h"

#include "graphics/ScreenScaler.h"
#include "ui/Transform.h"
#include "ui/WidgetTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectNear(const Transform& t, const Transform& u, float eps)
{
    EXPECT_NEAR(t.a, u.a, eps);
    EXPECT_NEAR(t.b, u.b, eps);
    EXPECT_NEAR(t.c, u.c, eps);
    EXPECT_NEAR(t.d, u.d, eps);
    EXPECT_NEAR(t.tx, u.tx, eps);
    EXPECT_NEAR(t.ty, u.ty, eps);
}

constexpr float kPi = 3.14159265358979f;

} // namespace

TEST(Transform, RectanglesPointsAndInverses)
{
    Transform quarter = Transform().rotated(kPi / 2);
    // Corner (40, 0) turns to (0, 40) and (0, 10) to (-10, 0), so the bounding box starts at x =
    // -10 and its sides swap.
    ofRectangle r = quarter.applyToRect(ofRectangle(0, 0, 40, 10));
    EXPECT_NEAR(r.width, 10.0f, 1e-4f);
    EXPECT_NEAR(r.height, 40.0f, 1e-4f);
    EXPECT_NEAR(r.x, -10.0f, 1e-4f);

    Transform t = Transform().translated(30, -7).rotated(0.7f).scaled(2.5f, 0.5f).translated(-3, 4);
    expectNear(Transform::concat(t, t.inverse()), Transform::identity(), 1e-5f);
    expectNear(Transform::concat(t.inverse(), t), Transform::identity(), 1e-5f);
    ofPoint p = t.applyToPoint(ofPoint(5, 6, 9));
    EXPECT_EQ(p.z, 0.0f);
    ofPoint back = t.inverse().applyToPoint(p);
    EXPECT_NEAR(back.x, 5.0f, 1e-4f);
    EXPECT_NEAR(back.y, 6.0f, 1e-4f);

    // Singular: no finite inverse, so no hit.
    Transform flat = Transform().scaled(0, 1);
    EXPECT_FALSE(std::isfinite(flat.inverse().a));
}

TEST(WidgetTransform, MatrixFollowsPositionPivotRotationAndScale)
{
    WidgetTransform transform;
    EXPECT_TRUE(transform.getMatrix().isIdentity());
    // A full turn folds to 0 degrees, which keeps the matrix exactly the identity.
    transform.setRotation(Angle::fromDegrees(360));
    EXPECT_EQ(transform.getRotation().getDegrees(), 0.0f);
    EXPECT_TRUE(transform.getMatrix().isIdentity());

    // position + pivot + R(S(p − pivot)): scale 2 about (10, 10), at (100, 0).
    transform.setPosition(ofPoint(100, 0, 0));
    transform.setPivot(ofPoint(10, 10, 0));
    transform.setScale(ofPoint(2, 2, 0));
    ofPoint p = transform.getMatrix().applyToPoint(ofPoint(0, 0));
    EXPECT_FLOAT_EQ(p.x, 90.0f);
    EXPECT_FLOAT_EQ(p.y, -10.0f);

    transform.setRotation(Angle::fromDegrees(90));
    // (20, 10) less the pivot is (10, 0), doubled (20, 0), turned (0, 20); adding pivot and
    // position gives (110, 30).
    p = transform.getMatrix().applyToPoint(ofPoint(20, 10));
    EXPECT_NEAR(p.x, 110.0f, 1e-4f);
    EXPECT_NEAR(p.y, 30.0f, 1e-4f);
}

TEST(ScreenScaler, IntersectRects)
{
    // Disjoint rectangles give all zeros, while ones that share an edge keep their place with a
    // width of 0.
    struct Case {
        ofRectangle a, b, expected;
    } cases[] = {
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},
        {{100, 100, 200, 200}, {150, 150, 300, 300}, {150, 150, 150, 150}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intersectRects(c.a, c.b), c.expected);
        EXPECT_EQ(intersectRects(c.b, c.a), c.expected);
    }
}
