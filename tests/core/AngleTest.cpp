/*
 * Pins down the angle type, which reads from 0 up to but not including 360 degrees whatever unit,
 * sum or difference it comes from, and the free helpers for points and rectangles. Unlike that
 * type, the helper that measures from one vector to another gives a signed result. The point
 * helpers mostly work in x and y, and the checks show what each does with z.
 */
#include "core/Angle.h"
#include "core/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Angle, StaysWithinOneTurn)
{
    struct Case { double degrees; float want; };
    const Case cases[] = {
        {-30, 330.0f}, {720, 0.0f}, {-400, 320.0f}, {359.5, 359.5f}, {0, 0.0f}, {360, 0.0f},
        // Just below 0 rounds to 360 in float: it must read 0.
        {-1e-9, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Angle::fromDegrees(c.degrees).getDegrees(), c.want) << c.degrees;

    EXPECT_EQ((Angle::fromDegrees(350) + Angle::fromDegrees(20)).getDegrees(), 10.0f);
    EXPECT_EQ((Angle::fromDegrees(10) - Angle::fromDegrees(20)).getDegrees(), 350.0f);
    Angle a = Angle::fromDegrees(100);
    // The difference is zero or a tiny negative number, depending on precision. Wrapped naively,
    // the latter would round to 360 in float, so only the range is checked.
    a -= Angle::fromDegrees(100.0000001);
    EXPECT_GE(a.getDegrees(), 0.0f);
    EXPECT_LT(a.getDegrees(), 360.0f);
    EXPECT_FLOAT_EQ(Angle::fromTurns(1.25).getDegrees(), 90.0f);
    EXPECT_FLOAT_EQ(Angle::fromRadians(3.141592653589793).getDegrees(), 180.0f);
    EXPECT_FLOAT_EQ(Angle::fromDegrees(180).getRadians(), 3.1415927f);
    EXPECT_FLOAT_EQ(Angle::fromDegrees(90).getTurns(), 0.25f);
    EXPECT_FALSE(Angle::zero != Angle());
    EXPECT_TRUE(Angle::fromDegrees(1) != Angle::zero);
}

TEST(Geometry, VectorsAndRectangles)
{
    EXPECT_NEAR(angleBetween(ofPoint(1, 0), ofPoint(0, 1)), 90.0f, 1e-4);
    EXPECT_NEAR(angleBetween(ofPoint(0, 1), ofPoint(1, 0)), -90.0f, 1e-4);
    EXPECT_NEAR(angleOfVector(ofPoint(-1, 0)), 180.0f, 1e-4);
    ofPoint dir = pointFromAngle(90);
    EXPECT_NEAR(dir.x, 0.0f, 1e-6);
    EXPECT_NEAR(dir.y, 1.0f, 1e-6);
    // A factor above 1 runs past the end point: 0 + 1.5 * 10 = 15. The z comes from the first
    // point.
    EXPECT_EQ(lerpPoint(ofPoint(0, 0, 5), ofPoint(10, 20, 9), 1.5f), ofPoint(15, 30, 5));
    EXPECT_FLOAT_EQ(pointLength(ofPoint(3, 4, 100)), 5.0f);
    EXPECT_EQ(pointNormalized(ofPoint(0, 2, 7)), ofPoint(0, 1, 0));
    // A zero vector has no direction; its result is NaN, so callers must rule out length 0
    // themselves.
    EXPECT_TRUE(std::isnan(pointNormalized(ofPoint()).x));

    // Rectangles that only share an edge, here x = 1, do not overlap.
    EXPECT_FALSE(rectsOverlap(ofRectangle(0, 0, 1, 1), ofRectangle(1, 0, 1, 1)));
    EXPECT_TRUE(rectsOverlap(ofRectangle(0, 0, 1, 1), ofRectangle(0.5f, 0, 1, 1)));
    EXPECT_FALSE(rectsOverlap(ofRectangle(0, 0, 1, 1), ofRectangle(0.5f, 1, 1, 1)));

    // Numbers missing from the text keep the default's value, here z = 9, and a fourth number is
    // ignored.
    EXPECT_EQ(parsePoint("1, 2", ofPoint(7, 8, 9)), ofPoint(1, 2, 9));
    EXPECT_EQ(parsePoint("1 2 3 4", ofPoint(7, 8, 9)), ofPoint(1, 2, 3));
    EXPECT_EQ(parsePoint("", ofPoint(7, 8, 9)), ofPoint(7, 8, 9));
}
