/*
 * Checks the planet's camera, that is the mover, scaler and rotation that PlanetControl hands out
 * and steps in update(). The first tests call the static rules directly; the fixture tests give a
 * command, run frames and read the centre, scale or angle. Commands with a zero duration serve to
 * put the planet into a starting state at once. Zoom levels, scales and the distance from the
 * screen's centre all have limits, and several tests try to push past them.
 */
#include "core/Geometry.h"
#include "core/JTime.h"
#include "graphics/ScreenScaler.h"
#include "planet/PlanetControl.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const JTime kCameraFrame = JTime::fromSeconds(1.0 / 60.0);

// A 1024 x 768 screen holding a planet widget 400 units across.
class Camera : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scaler is shared by the whole process, so it is reset before use as well as in
        // TearDown.
        ScreenScaler::instance().reset();
        ScreenScaler::instance().setDesignSize(1024, 768);
        screen.setFrame(ofRectangle(0, 0, 1024, 768));
        planet.setFrame(ofRectangle(0, 0, 400, 400));
        screen.addChild(&planet, 0, false);
        control.setWidget(&planet);
    }
    void TearDown() override { ScreenScaler::instance().reset(); }

    void run(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i)
            control.update(kCameraFrame);
    }
    ofPoint centre() { return mover().getCentre(); }
    PlanetMover& mover() { return *control.getMover(); }
    PlanetScaler& scaler() { return *control.getScaler(); }
    PlanetRotate& rotate() { return *control.getRotate(); }

    Widget screen;
    Widget planet;
    PlanetControl control;
};

} // namespace

TEST(PlanetCameraRules, LevelToScale)
{
    // The scale is linear on each side of level 0, with different slopes: 1 + 0.75 * level above
    // and 1 + 0.25 * level below. So 0.5 gives 1.375 and -0.5 gives 0.875. Levels beyond -1 and 1
    // are clamped.
    const std::pair<float, float> table[] = {{-2.0f, 0.75f}, {-1.0f, 0.75f}, {-0.5f, 0.875f}, {0.0f, 1.0f},
                                             {0.5f, 1.375f}, {1.0f, 1.75f},  {2.0f, 1.75f}};
    for (const auto& [level, scale] : table)
        EXPECT_FLOAT_EQ(PlanetScaler::levelToScale(level), scale) << level;
}

TEST(PlanetCameraRules, Easings)
{
    // Mode 0 is linear, mode 1 fits a square root (0.25 gives 0.5) and mode 2 a square (0.5 gives
    // 0.25). Mode 3 meets the straight line at both ends and in the middle, and the unknown mode 7
    // leaves the progress unchanged.
    const std::tuple<int, float, float> table[] = {{0, 0.25f, 0.25f}, {1, 0.25f, 0.5f},   {2, 0.5f, 0.25f},
                                                   {3, 0.5f, 0.5f},   {3, 0.0f, 0.0f},    {3, 1.0f, 1.0f},
                                                   {7, 0.3f, 0.3f}};
    for (const auto& [mode, progress, eased] : table)
        EXPECT_NEAR(PlanetMover::ease(mode, progress), eased, 1e-6) << mode << " " << progress;
}

TEST(PlanetCameraRules, AZeroDurationRecordEndsOnItsFirstStepEvenWithoutTime)
{
    PlanetMover::Record record;
    record.start = ofPoint(0, 0);
    record.target = ofPoint(30, 40);
    record.active = true;
    // Dividing no elapsed time by no duration would give NaN, so the step has to go straight to
    // the target.
    const ofPoint reached = PlanetMover::step(record, 0.0f);
    EXPECT_FALSE(record.active);
    EXPECT_EQ(reached.x, 30.0f);
    EXPECT_EQ(reached.y, 40.0f);
}

TEST_F(Camera, SettingTheWidgetCentresThePlanet)
{
    EXPECT_EQ(centre().x, 512.0f);
    EXPECT_EQ(centre().y, 384.0f);
    EXPECT_FALSE(control.isBusy());
    EXPECT_EQ(control.getPlanetOffsetLength(), 0.0f);
}

TEST_F(Camera, TimedZoomEndsAtTheClampedLevel)
{
    scaler().zoomTo(JTime::fromSeconds(4.0), 1.6f);
    EXPECT_TRUE(control.isBusy());
    run(2.0);
    // The target is clamped before the zoom begins: halfway from 0 to 1 is 0.5, whereas halfway to
    // 1.6 would be 0.8.
    EXPECT_NEAR(scaler().getLevel(), 0.5f, 0.01f);
    EXPECT_NEAR(planet.getScaleX(), 1.375f, 0.01f);
    run(2.0);
    EXPECT_EQ(scaler().getLevel(), 1.0f);
    EXPECT_FLOAT_EQ(planet.getScaleX(), 1.75f);
    EXPECT_FALSE(scaler().isActive());

    scaler().zoomTo(JTime::zero, -1.0f);
    EXPECT_FLOAT_EQ(planet.getScaleX(), 0.75f);
    EXPECT_EQ(scaler().getLevel(), -1.0f);
}

TEST_F(Camera, RepeatedPinchesStayInRange)
{
    for (float delta : {0.3f, -0.3f}) {
        for (int i = 0; i < 10; ++i) {
            // Ten steps of 0.3 would add up to 3 but stop at 1, and the ten steps back then end at
            // -1, which is scale 0.75.
            scaler().zoomBy(JTime::zero, delta);
            control.update(kCameraFrame);
            EXPECT_GE(scaler().getLevel(), -1.0f);
            EXPECT_LE(scaler().getLevel(), 1.0f);
            EXPECT_GE(planet.getScaleX(), 0.75f);
            EXPECT_LE(planet.getScaleX(), 1.75f);
        }
    }
    EXPECT_FLOAT_EQ(planet.getScaleX(), 0.75f);
}

TEST_F(Camera, SettleBringsThePlanetBackToTheLimitAlongItsDirection)
{
    const float limit = mover().maxOffset();
    // The limit is (160 + 768) / 2 = 464 units from the middle of the screen.
    EXPECT_FLOAT_EQ(limit, (0.4f * 400 + 768) * 0.5f);
    const ofPoint direction = pointNormalized(ofPoint(3, -4));
    // The direction is (0.6, -0.8), so the planet starts 928 units out at (1068.8, -358.4) and has
    // to settle 464 units out at (790.4, 12.8).
    mover().moveTo(ofPoint(512 + direction.x * 2 * limit, 384 + direction.y * 2 * limit), JTime::zero, 0);
    mover().settle(0.75f);
    run(1.0);
    EXPECT_FALSE(mover().isActive());
    const ofPoint d(centre().x - 512, centre().y - 384);
    EXPECT_NEAR(pointLength(d), limit, 0.01f);
    EXPECT_NEAR(d.x / pointLength(d), direction.x, 1e-4);
    EXPECT_NEAR(d.y / pointLength(d), direction.y, 1e-4);
}

TEST_F(Camera, ASettleDuringARecentreWaitsForIt)
{
    const float limit = mover().maxOffset();
    mover().moveTo(ofPoint(512 + 3 * limit, 384), JTime::zero, 0);
    mover().recentre(1.0f);
    run(0.5);
    const float halfway = centre().x;
    // The recentre starts 3 * 464 = 1392 units out, so half its time leaves 696.
    EXPECT_NEAR(halfway, 512 + 1.5f * limit, 1.0f);
    // The settle is stored as pending and does not replace the running move; otherwise the planet
    // would stop at the limit and not in the middle.
    mover().settle(0.5f);
    EXPECT_TRUE(mover().getPending().active);
    run(0.5);
    // The recentre ran to its end; the settle starts from there and has
    // nothing to bring back.
    control.update(kCameraFrame);
    run(0.5);
    EXPECT_FALSE(mover().isActive());
    EXPECT_NEAR(centre().x, 512.0f, 0.01f);
    EXPECT_NEAR(centre().y, 384.0f, 0.01f);
}

TEST_F(Camera, ZeroSettleWithAZeroStepNeverLosesThePlanet)
{
    const float limit = mover().maxOffset();
    mover().moveTo(ofPoint(512 + 2 * limit, 384), JTime::zero, 0);
    mover().settle(0.0f);
    // No time passes in this step, yet the planet must land exactly on the limit, at 512 + 464 =
    // 976.
    control.update(JTime::zero);
    EXPECT_FALSE(std::isnan(centre().x));
    EXPECT_FALSE(std::isnan(centre().y));
    EXPECT_NEAR(centre().x, 512 + limit, 0.01f);
    // Each zoom step settles at once as well.
    scaler().zoomTo(JTime::fromSeconds(1.0), 1.0f);
    control.update(JTime::zero);
    control.update(JTime::zero);
    EXPECT_FALSE(std::isnan(centre().x));
    EXPECT_LE(std::fabs(centre().x - 512), mover().maxOffset() + 0.01f);
}

TEST_F(Camera, FocusOnMovesByThePointsOffsetFromTheCentre)
{
    // The appearance effects hand in the point below the centre that the
    // element reaches once turned above it: the planet moves down by as much.
    mover().focusOn(ofPoint(100, 300), JTime::zero);
    EXPECT_FALSE(mover().isActive());
    // The point is in the planet's own coordinates, whose centre is (200, 200). (100, 300) lies
    // 100 left of it and 100 below, and the planet's centre moves by that same offset, to (412,
    // 484).
    EXPECT_NEAR(centre().x, 512 - 100, 0.01f);
    EXPECT_NEAR(centre().y, 384 + 100, 0.01f);
    mover().focusOn(ofPoint(200, 200), JTime::fromSeconds(1.0));
    EXPECT_TRUE(mover().isActive());
    EXPECT_EQ(mover().getCurrent().mode, PlanetMover::SineInOut);
    run(1.0);
    // One more frame, since sixty steps of a sixtieth may add up to slightly less than the full
    // second.
    control.update(kCameraFrame);
    EXPECT_NEAR(centre().x, 512, 0.01f);
    EXPECT_NEAR(centre().y, 384, 0.01f);
}

TEST_F(Camera, DeceleratingTurnsStopShort)
{
    // The progress tends to the square root of 2 seconds whatever the
    // duration: 94 % of a 1.5-second turn, 47 % of a 3-second one. The longer
    // turn needs about half a minute to get there.
    const std::pair<double, float> table[] = {{1.5, 84.85f}, {3.0, 42.43f}};
    for (const auto& [seconds, reached] : table) {
        SCOPED_TRACE(seconds);
        // Each row starts again from 0 degrees, because the turn before it has not ended.
        rotate().rotateTo(JTime::zero, PlanetRotate::Timed, 0.0f);
        rotate().rotateTo(JTime::fromSeconds(seconds), PlanetRotate::Decelerating, 90.0f);
        run(30.0);
        EXPECT_NEAR(planet.getRotation().getDegrees(), reached, 0.3f);
        // The progress only nears its bound, about 0.94 or 0.47, and never reaches 1, so the turn
        // is still active after 30 s.
        EXPECT_TRUE(rotate().isActive());
    }
}

TEST_F(Camera, TimedTurnBetweenOppositeAnglesPassesTheCentre)
{
    rotate().rotateTo(JTime::fromSeconds(1.0), PlanetRotate::Timed, 180.0f);
    control.update(JTime::fromSeconds(0.25));
    // The readings fit a straight line drawn between the two directions, not a sweep along the
    // circle. Until the middle the point stays on the 0 degree side, at the middle it has no
    // direction and reads 0, and afterwards it reads 180.
    EXPECT_NEAR(planet.getRotation().getDegrees(), 0.0f, 0.01f);
    control.update(JTime::fromSeconds(0.25));
    EXPECT_EQ(planet.getRotation().getDegrees(), 0.0f);
    control.update(JTime::fromSeconds(0.5));
    EXPECT_NEAR(planet.getRotation().getDegrees(), 180.0f, 0.01f);
    EXPECT_FALSE(rotate().isActive());
    // A quarter turn eases along the shorter arc.
    rotate().rotateTo(JTime::fromSeconds(1.0), PlanetRotate::Timed, -90.0f);
    control.update(JTime::fromSeconds(0.5));
    // 225 is midway between 180 and 270, the same direction as -90. Averaging 180 and -90 as plain
    // numbers would give 45.
    EXPECT_NEAR(planet.getRotation().getDegrees(), 225.0f, 0.01f);
}
