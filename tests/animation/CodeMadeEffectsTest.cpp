/*
 * Runs effects that code creates directly on widgets instead of loading them from XML: a two-part
 * flight, a screen flash, sine and constant-speed changes, and simple tweens. They are advanced by
 * explicit times and compared with values worked out by hand, or with a replay of the same seeded
 * random numbers. Some are updated alone and some through a group, which deletes an effect it owns
 * once that effect finishes. Tweens end by time while the sine and speed effects run on, which
 * matters most when the target is deleted first.
 */
#include "AnimationTestSupport.h"

#include "animation/EffectorGroup.h"
#include "animation/EffectorImageMoveSpeed.h"
#include "animation/EffectorImageRotateSin.h"
#include "animation/EffectorImageRotateSpeed.h"
#include "animation/EffectorImageScaleSin.h"
#include "animation/EffectorImageScaleSpeed.h"
#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetMove.h"
#include "animation/EffectorWidgetMoveSin.h"
#include "animation/ElementsReactionEffector.h"
#include "animation/FlashEffector.h"
#include "graphics/ofGraphics.h"
#include "math/ofMath.h"
#include "support/DrawRecorder.h"
#include "ui/JImage.h"
#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The random point the reaction flight will use, drawn the same way.
ofPoint randomPointOf(const ofRectangle& rect)
{
    // Two separate statements fix the order, x before y. Inside one call the order of evaluation
    // would be unspecified, and the prediction could swap the two draws.
    float r1 = ofRandom(0.0f, rect.width);
    float r2 = ofRandom(0.0f, rect.height);
    return ofPoint(rect.x + r1, rect.y + r2, 0.0f);
}

float distance(const ofPoint& a, const ofPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

TEST(ElementsReactionEffector, FliesThroughRandomPointsTowardsTheCentre)
{
    const ofRectangle field(100, 100, 200, 100);
    // The centre of the field: 100 + 200/2 = 200 and 100 + 100/2 = 150.
    const ofPoint centre(200, 150, 0);
    ofSeedRandom(42);
    ofPoint firstPoint = randomPointOf(field);
    ofPoint secondPoint = randomPointOf(field);

    Widget first;
    first.setFrame(ofRectangle(0, 0, 20, 20));
    Widget second;
    second.setFrame(ofRectangle(500, 0, 20, 20));
    // Seeding again with the same number makes the flight draw the points predicted above, first
    // widget first. Any other random draw between here and the flight's own would break the match.
    ofSeedRandom(42);
    ElementsReactionEffector flight(JTime::zero, secs(1.0), &first, &second, field);
    // At half of the duration each widget has arrived at its random point and turns towards the
    // centre.
    flight.update(secs(0.5));
    EXPECT_NEAR(distance(first.getPosition(), firstPoint), 0.0f, 1e-3f);
    EXPECT_NEAR(distance(second.getPosition(), secondPoint), 0.0f, 1e-3f);
    flight.update(secs(0.5));
    EXPECT_TRUE(flight.isFinished());
    // The flight stops a hair short of the centre: about 0.0002 of the second leg remains, give or
    // take half of that, and the next check makes sure it is not zero.
    EXPECT_NEAR(distance(first.getPosition(), centre), 0.0002f * distance(firstPoint, centre), 0.0001f * distance(firstPoint, centre));
    EXPECT_GT(distance(first.getPosition(), centre), 0.0f);

    // A null first widget: only the second moves, and it still finishes.
    Widget lone;
    lone.setFrame(ofRectangle(0, 0, 10, 10));
    // A field of zero size folds the random point and the centre into (50, 60), so this part can
    // compare exactly and needs no seed.
    ElementsReactionEffector half(JTime::zero, secs(1.0), nullptr, &lone, ofRectangle(50, 60, 0, 0));
    half.update(secs(0.5));
    EXPECT_EQ(lone.getPosition(), ofPoint(50, 60, 0));
    half.update(secs(0.5));
    EXPECT_TRUE(half.isFinished());
    EXPECT_EQ(lone.getPosition(), ofPoint(50, 60, 0));
}

class FlashEffectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The drawing state and the scaler are global, so they are reset both before and after a
        // test to keep their settings from leaking into others.
        ofResetDrawingState();
        ScreenScaler::instance().reset();
        // The height decides the scale: 640/768, so one window pixel is 1.2 design units. The
        // window is then 1136 × 1.2 = 1363.2 units wide and 768 high.
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1136, 640);
    }
    void TearDown() override
    {
        ScreenScaler::instance().reset();
        ofResetDrawingState();
    }
};

TEST_F(FlashEffectorTest, CoversTheWindowAndFadesOut)
{
    DrawRecorder recorder;
    EffectorGroup group;
    auto* flash = new FlashEffector(secs(0.5));
    group.add(flash, true);
    // An update of zero time applies the starting opacity without using up any of the half second.
    group.update(JTime::zero);
    // A distinctive colour is set first and the recorder is then cleared, so that just the flash's
    // own colour changes are counted.
    ofSetColor(10, 20, 30, 40);
    recorder.clear();
    group.draw();

    std::vector<DrawRecorder::Op> colors = recorder.ofKind(DrawRecorder::Kind::Color);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_FLOAT_EQ(colors[0].values[3], 1.0f);
    EXPECT_FLOAT_EQ(colors[0].values[0], 1.0f);
    // The second colour change follows the flash and puts alpha back to full, not to the 40 that
    // was set before drawing.
    EXPECT_FLOAT_EQ(colors[1].values[3], 1.0f);
    ofRectangle area = flash->getArea();
    // The left edge lies 141 window pixels outside the design area, 141 × 1.2 = 169.2; the exact
    // half margin would be 141.33 pixels.
    EXPECT_NEAR(area.x, -169.2f, 0.01f);
    EXPECT_NEAR(area.y, 0.0f, 0.01f);
    EXPECT_NEAR(area.width, 1363.2f, 0.01f);
    EXPECT_NEAR(area.height, 768.0f, 0.01f);
    ASSERT_EQ(recorder.ofKind(DrawRecorder::Kind::Rect).size(), 1u);

    group.update(secs(0.25));
    recorder.clear();
    group.draw();
    colors = recorder.ofKind(DrawRecorder::Kind::Color);
    ASSERT_EQ(colors.size(), 2u);
    // Halfway the opacity is 127.5 of 255, which is cut to 127 and not rounded up.
    EXPECT_NEAR(colors[0].values[3] * 255.0f, 127.0f, 0.01f);
    EXPECT_FLOAT_EQ(colors[1].values[3], 1.0f);

    // The flash ends at 0.5 s and the group, which owns it, deletes it, so the flash pointer must
    // not be used after this.
    group.update(secs(0.25));
    EXPECT_TRUE(group.isEmpty());
    recorder.clear();
    group.draw();
    EXPECT_EQ(recorder.size(), 0u);
}

TEST(EffectorImage, SineRotations)
{
    for (float speed : {1.0f, 10.0f}) {
        Widget widget;
        widget.setRotation(Angle::fromDegrees(30));
        EffectorImageRotateSin rock(&widget, ofPoint(-1, -1, 0), speed, 5.0f);
        // The swing follows sin(π · speed · t), so a full period takes 2 s at speed 1 and 0.2 s at
        // speed 10.
        const double period = 2.0 / speed;
        rock.update(secs(period / 4));
        EXPECT_NEAR(widget.getRotation().getDegrees(), 35.0f, 1e-3f) << speed;
        // A whole period later the angle is the same peak, 30 + 5; half a period more leads to the
        // trough, 30 − 5.
        rock.update(secs(period));
        EXPECT_NEAR(widget.getRotation().getDegrees(), 35.0f, 1e-3f) << speed;
        rock.update(secs(period / 2));
        EXPECT_NEAR(widget.getRotation().getDegrees(), 25.0f, 1e-3f) << speed;
        EXPECT_FALSE(rock.isFinished());
    }

    // A delay holds the base rotation; a pivot is set on every update.
    Widget delayed;
    delayed.setFrame(ofRectangle(0, 0, 40, 40));
    delayed.setRotation(Angle::fromDegrees(10));
    EffectorImageRotateSin late(&delayed, ofPoint(4, 6, 0), 1.0f, 5.0f);
    late.setDelay(secs(1.0));
    late.update(secs(0.5));
    EXPECT_EQ(delayed.getRotation().getDegrees(), 10.0f);
    EXPECT_EQ(delayed.getPivot().x, 4.0f);
    // The total is 1.5 s, of which 1 s is delay. The remaining 0.5 s is a quarter period, the
    // peak: 10 + 5 = 15.
    late.update(secs(1.0));
    EXPECT_NEAR(delayed.getRotation().getDegrees(), 15.0f, 1e-3f);

    // A hidden target takes its base when first visible; (-1, -1) keeps the pivot.
    Widget hidden;
    hidden.setFrame(ofRectangle(0, 0, 40, 40));
    hidden.setVisible(false);
    ofPoint pivot = hidden.getPivot();
    EffectorImageRotateSin waiting(&hidden, ofPoint(-1, -1, 0), 1.0f, 5.0f);
    waiting.update(secs(0.5));
    EXPECT_EQ(hidden.getRotation().getDegrees(), 0.0f);
    // Turning the widget while it is hidden shows when the base is taken: the result swings around
    // 90 and not around 0. The effect's clock has run on in the meantime.
    hidden.setRotation(Angle::fromDegrees(90));
    hidden.setVisible(true);
    waiting.update(secs(1.5)); // t = 2: sin(2π) = 0, in phase
    EXPECT_NEAR(hidden.getRotation().getDegrees(), 90.0f, 1e-3f);
    EXPECT_EQ(hidden.getPivot(), pivot);
}

TEST(EffectorImage, SpeedsAndPulses)
{
    Widget widget;
    widget.setRotation(Angle::fromDegrees(350));
    EffectorImageRotateSpeed spin(&widget, 20.0f);
    spin.update(secs(1.0));
    // 350 + 20 = 370 wraps round to 10. The spin works from each time step alone, so its elapsed
    // time stays at zero.
    EXPECT_NEAR(widget.getRotation().getDegrees(), 10.0f, 1e-3f);
    EXPECT_EQ(spin.getElapsed(), JTime::zero);

    widget.setPosition(10, 10);
    EffectorImageMoveSpeed drift(&widget, ofPoint(10, -20, 0));
    for (int i = 0; i < 4; ++i)
        drift.update(secs(0.5));
    // Two seconds at (10, -20) per second added to (10, 10) give (30, -30).
    EXPECT_EQ(widget.getPosition(), ofPoint(30, -30, 0));
    EXPECT_FALSE(drift.isFinished());

    EffectorImageScaleSin pulse(&widget, 3.0f, 0.1f);
    float low = 1.0f;
    float high = 1.0f;
    // Small steps over 2.6 s bring samples within 0.01 of both peaks while the scale stays between
    // 0.9 and 1.1.
    for (int i = 0; i < 200; ++i) {
        pulse.update(secs(0.013));
        low = std::min(low, widget.getScaleX());
        high = std::max(high, widget.getScaleX());
    }
    EXPECT_GE(low, 0.9f - 1e-6f);
    EXPECT_LE(high, 1.1f + 1e-6f);
    EXPECT_LT(low, 0.91f);
    EXPECT_GT(high, 1.09f);

    // An image widget without an image keeps its scale.
    JImage empty;
    empty.setScale(2.0f);
    EffectorImageScaleSpeed grow(&empty, 50.0f);
    // The growth needs an image to work out its rate; without one the rate is zero and updates
    // change nothing.
    EXPECT_EQ(grow.getRate(), 0.0f);
    grow.update(secs(1.0));
    EXPECT_EQ(empty.getScaleX(), 2.0f);
}

TEST(EffectorLiveness, TargetsDeletedMidRunAreLeftAlone)
{
    auto* widget = new Widget("doomed");
    widget->setPosition(10, 10);
    EffectorGroup group;
    group.add(EffectorWidgetMove::moveTo(widget, ofPoint(100, 100, 0), nullptr, 0.0f, 1.0f), true);
    group.add(new EffectorWidgetAlpha(widget, 0.0f, 1.0f, 1.0f, 0.0f), true);
    auto* wobble = new EffectorWidgetMoveSin(widget, ofPoint(1, 1, 0), ofPoint(5, 5, 0), ofPoint(0, 0, 0));
    group.add(wobble, true);
    auto* rock = new EffectorImageRotateSin(widget, ofPoint(1, 1, 0), 1.0f, 5.0f);
    group.add(rock, true);
    group.add(new EffectorImageScaleSin(widget, 1.0f, 0.1f), true);

    // One update with the widget alive lets the effects start, so the deletion hits them in
    // mid-run.
    group.update(secs(0.5));
    delete widget;
    // Ten steps of 0.1 s bring the total to 1.5 s, past the one second of the two tweens.
    for (int i = 0; i < 10; ++i)
        group.update(secs(0.1));
    // The two tweens finished by time; the endless ones run on without a target.
    EXPECT_EQ(group.size(), 3u);
    // The effect's reference becomes null when its widget dies, so later updates can tell that
    // there is nothing to move.
    EXPECT_EQ(wobble->getTarget(), nullptr);
    EXPECT_EQ(rock->getTarget(), nullptr);
    EXPECT_EQ(rock->getLocalTime(), secs(1.5));
}
