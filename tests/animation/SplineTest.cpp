/*
 * Checks curve sampling and the effectors that move a widget along a curve, tween its frame or
 * swing it on a sine. Time is passed in by hand and the widget is read after the updates, so the
 * expected numbers follow from the time elapsed. The curve's behaviour at its ends is fixed first,
 * since the spline move shows the same stop just short of the last point.
 */
#include "AnimationTestSupport.h"

#include "animation/EffectorWidgetMoveSin.h"
#include "animation/EffectorWidgetRectangle.h"
#include "animation/EffectorWidgetSplineMove.h"
#include "animation/Spline2D.h"
#include "support/StdoutCapture.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Spline2D, SamplesThroughTheControlPoints)
{
    Spline2D line;
    line.addPoint(ofPoint(0, 0, 0));
    line.addPoint(ofPoint(10, 20, 0));
    EXPECT_EQ(line.sampleAt(0.5f), ofPoint(5, 10, 0));
    EXPECT_EQ(line.sampleAt(0.0f), ofPoint(0, 0, 0));
    // The parameter is held just below 1: 0.9999 of the line gives 9.999 of 10 and 19.998 of 20.
    EXPECT_NEAR(line.sampleAt(1.0f).x, 9.999f, 1e-4f);
    EXPECT_NEAR(line.sampleAt(1.0f).y, 19.998f, 1e-4f);
    EXPECT_EQ(line.sampleAt(-3.0f), ofPoint(0, 0, 0));

    Spline2D corner;
    corner.addPoint(ofPoint(0, 0, 0));
    corner.addPoint(ofPoint(100, 0, 0));
    corner.addPoint(ofPoint(100, 100, 0));
    // The two segments share the parameter equally, so 0.5 falls on the middle point.
    EXPECT_EQ(corner.sampleAt(0.5f), ofPoint(100, 0, 0));

    // One point is the whole curve.
    Spline2D single;
    single.addPoint(ofPoint(7, 8, 0));
    EXPECT_EQ(single.sampleAt(0.0f), ofPoint(7, 8, 0));
    EXPECT_EQ(single.sampleAt(1.0f), ofPoint(7, 8, 0));

    Spline2D empty;
    StdoutCapture capture;
    EXPECT_EQ(empty.sampleAt(0.5f), ofPoint(0, 0, 0));
    EXPECT_NE(capture.finish().find("OF_ERROR"), std::string::npos);
}

TEST(EffectorWidgetSplineMove, FliesAndEndsWithoutASnap)
{
    Widget widget;
    EffectorWidgetSplineMove move;
    move.setDuration(secs(1.0));
    move.setTarget(&widget);
    move.points() = {ofPoint(0, 0, 0), ofPoint(100, 0, 0), ofPoint(100, 100, 0)};
    move.update(secs(0.5));
    EXPECT_EQ(widget.getPosition(), ofPoint(100, 0, 0));
    move.points().push_back(ofPoint(500, 500, 0)); // ignored once built
    move.update(secs(0.5));
    EXPECT_TRUE(move.isFinished());
    EXPECT_NEAR(widget.getPosition().x, 100.0f, 0.01f);
    // The curve stops at 0.9999 of two segments, which is 0.9998 of the second one, so y ends at
    // 99.98 and is not set to 100 afterwards.
    EXPECT_NEAR(widget.getPosition().y, 99.98f, 0.01f);
    EXPECT_LT(widget.getPosition().y, 100.0f);

    // With bounce easing it ends when the value first reaches 1.
    EffectorWidgetSplineMove bounce;
    bounce.setDuration(secs(1.0));
    bounce.setModifier(getEasingFunction("bounce"));
    bounce.points() = {ofPoint(0, 0, 0), ofPoint(10, 0, 0)};
    bounce.update(secs(0.1));
    EXPECT_TRUE(bounce.isFinished());
}

TEST(EffectorWidgetRectangle, TweensTheFrame)
{
    Widget widget;
    EffectorWidgetRectangle tween;
    tween.setTarget(&widget);
    tween.setFrom(ofRectangle(0, 0, 10, 10));
    tween.setTo(ofRectangle(10, 20, 30, 40));
    // No duration is set, and the default of 0.25 s makes this half way: the width is (10 + 30) /
    // 2 = 20.
    tween.update(secs(0.125));
    EXPECT_EQ(widget.getFrame(), ofRectangle(5, 10, 20, 25));
    tween.update(secs(0.125));
    EXPECT_EQ(widget.getFrame(), ofRectangle(10, 20, 30, 40));
    EXPECT_TRUE(tween.isFinished());
}

TEST(EffectorWidgetMoveSin, WobblesAboutItsCentre)
{
    Widget widget;
    widget.setPosition(50, 50);
    CountingDelegate delegate;
    EffectorWidgetMoveSin wobble(&widget, ofPoint(1, 0, 0), ofPoint(10, 0, 0), ofPoint(2, 0, 0));
    wobble.setDelegate(&delegate);
    struct Step {
        double dt;
        float x;
    } steps[] = {{0.5, 60}, {0.5, 50}, {0.5, 40}, {0.5, 50}};
    // A speed of 1 gives one half-cycle per second about 50: 60 at 0.5 s, 50 at 1 s, 40 at 1.5 s.
    // At exactly 2 s, the limit of two half-cycles, it is still running.
    for (const Step& step : steps) {
        wobble.update(secs(step.dt));
        EXPECT_NEAR(widget.getPosition().x, step.x, 1e-4f);
        EXPECT_EQ(widget.getPosition().y, 50.0f);
        EXPECT_FALSE(wobble.isFinished());
    }
    wobble.update(secs(0.25)); // past two half-cycles
    EXPECT_EQ(widget.getPosition(), ofPoint(50, 50, 0));
    EXPECT_TRUE(wobble.isFinished());
    // This kind of end is not reported to the delegate.
    EXPECT_TRUE(delegate.finished.empty());

    // Loaded from XML it never ends; without a target it only keeps time.
    std::unique_ptr<EffectorWidget> loaded(loadEffector(R"(<EfxMoveSin speed_x="1" amp_x="10"/>)"));
    ASSERT_NE(dynamic_cast<EffectorWidgetMoveSin*>(loaded.get()), nullptr);
    loaded->update(secs(10.5));
    EXPECT_FALSE(loaded->isFinished());
    EXPECT_EQ(loaded->getLocalTime(), secs(10.5));
}
