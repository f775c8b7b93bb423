/*
 * Steps tutorial widgets through simulated time and compares the positions and rectangles they
 * reach with expected numbers. The arrow and hand tests load small XML layouts written into a
 * `TutorialWorld`, then feed fixed time steps to update, so the results don't depend on the wall
 * clock. The frame test draws through a recorder and checks that the recorded image and string
 * rectangles agree with what place returns for the same arguments, so painting and reported
 * placement can't drift apart.
 */
#include "TutorialTestSupport.h"

#include "animation/ActionRepeat.h"
#include "tutorial/TutFrameRender.h"
#include "tutorial/TutorialHand.h"

#include "support/DrawRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using tutorialtest::TutorialWorld;

namespace {

// Steps the widget by dt until `seconds` have passed.
void run(Widget& widget, double seconds, double dt = 0.01)
{
    // The 1e-9 slack absorbs rounding in the running sum. Ten additions of 0.1 give
    // 0.9999999999999999, which without the slack would count as less than 1.0 and cause an
    // eleventh step.
    for (double t = 0.0; t < seconds - 1e-9; t += dt)
        widget.update(JTime::fromSeconds(dt));
}

} // namespace

TEST(TutorialArrow, SwingsAroundItsXmlPosition)
{
    TutorialWorld w;
    w.world.env.writeLayout("tutorial/swing.xml",
                            "<TutorialArrow x=\"100\" y=\"50\" speed=\"0.5 1 0\" amp=\"10\"/>");
    struct Case {
        double t;
        float x, y; // with the offset (0, 0)
    };
    // x: 10 sin(t pi / 2), period 4 s; y: 10 sin(t pi), period 2 s.
    const Case cases[] = {{0.5, 107.071f, 60.0f}, {1.0, 110.0f, 50.0f}, {1.5, 107.071f, 40.0f},
                          {2.0, 100.0f, 50.0f},   {3.0, 90.0f, 50.0f}};
    // The offset moves the whole swing without changing its shape: with (20, 0) the peak at 1 s
    // lies at x = 100 + 10 + 20 = 130.
    for (const ofPoint offset : {ofPoint(0, 0, 0), ofPoint(20, 0, 0)}) {
        TutorialArrow arrow("a");
        arrow.setXmlFile("tutorial/swing.xml");
        arrow.loadPendingXml();
        EXPECT_EQ(arrow.getSpeed(), ofPoint(0.5f, 1.0f, 0.0f));
        arrow.setOffset(offset);
        // The table's times count from phase zero, so the phase is set before the first update.
        arrow.setPhaseTime(JTime());
        double now = 0.0;
        for (const Case& c : cases) {
            // update takes a time difference while the table holds absolute times, hence the
            // subtraction. The steps are uneven (0.5 s, then 1 s at the end), so the position has
            // to follow the accumulated time.
            arrow.update(JTime::fromSeconds(c.t - now));
            now = c.t;
            EXPECT_NEAR(arrow.getPosition().x, c.x + offset.x, 1e-2) << c.t;
            EXPECT_NEAR(arrow.getPosition().y, c.y, 1e-2) << c.t;
        }
        // Neither the swing nor the offset may leak into the base position; if they did, the arrow
        // would drift a little further with each update.
        EXPECT_EQ(arrow.getBasePosition(), ofPoint(100, 50, 0));
    }
}

TEST(TutorialArrow, DefaultsSwingThreeUnitsSideways)
{
    TutorialArrow arrow("a");
    arrow.setPosition(ofPoint(10, 20, 0));
    arrow.setPhaseTime(JTime());
    // Half a second brings the default swing to its peak of 3 units, x = 10 + 3 = 13, while y
    // stays at rest.
    arrow.update(JTime::fromSeconds(0.5));
    EXPECT_NEAR(arrow.getPosition().x, 13.0f, 1e-3);
    EXPECT_NEAR(arrow.getPosition().y, 20.0f, 1e-3);
    // Without a "text" label a text is ignored.
    arrow.setText(true, "KEY");
    EXPECT_EQ(arrow.getTextKey(), "");
}

TEST(TutorialHand, SlidesItsParentRepeatThenStays)
{
    TutorialWorld w;
    w.world.env.writeLayout("tutorial/hand.xml",
                            "<Widget name=\"finger\" x=\"5\" y=\"7\">"
                            "<TutorialHand name=\"hand\" repeat=\"2\" offset_x=\"30\" duration=\"0.5\"/></Widget>");
    Widget finger;
    finger.setXmlFile("tutorial/hand.xml");
    finger.loadPendingXml();
    auto* hand = finger.findChildAs<TutorialHand>("hand", false);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getRepeat(), 2);
    EXPECT_EQ(hand->getOffset(), ofPoint(30, 0, 0));
    // Appearing is what builds the gesture, with the parent's position at that moment as its
    // start: x runs from 5 to 5 + 30 = 35.
    hand->willAppear();
    ActionRepeat* gesture = hand->getGesture();
    ASSERT_NE(gesture, nullptr);

    float largest = 5.0f;
    bool jumpedBack = false;
    float last = 5.0f;
    // One slide lasts 0.5 s, so 0.6 s is enough to reach the far end once.
    for (int i = 0; i < 60; ++i) { // 0.6 s
        hand->update(JTime::fromSeconds(0.01));
        const float x = finger.getPosition().x;
        largest = std::max(largest, x);
        // A restart drops x from about 35 to about 5 within one step, far more than the threshold
        // of 10. The flag is carried into the second loop and checked after it.
        jumpedBack = jumpedBack || x < last - 10.0f;
        last = x;
    }
    EXPECT_NEAR(largest, 35.0f, 1e-3);
    EXPECT_EQ(finger.getPosition().y, 7.0f);
    // Hidden and shown again: the same gesture goes on from the fixed ends.
    finger.setPosition(500, 500);
    // Appearing again must keep the existing gesture. A rebuilt one would take (500, 500) as its
    // start and miss the expected end at 35.
    hand->willAppear();
    EXPECT_EQ(hand->getGesture(), gesture);
    // Another 1.0 s makes 1.6 s in total, past the two slides of 0.5 s each.
    for (int i = 0; i < 100; ++i) {
        hand->update(JTime::fromSeconds(0.01));
        const float x = finger.getPosition().x;
        jumpedBack = jumpedBack || x < last - 10.0f;
        last = x;
    }
    EXPECT_TRUE(jumpedBack);
    EXPECT_TRUE(gesture->isFinished());
    EXPECT_NEAR(finger.getPosition().x, 35.0f, 1e-3);
    // A finished gesture must leave the parent where the last slide ended, however long the
    // updates go on.
    run(*hand, 1.0);
    EXPECT_NEAR(finger.getPosition().x, 35.0f, 1e-3);
}

TEST(TutorialHand, WithoutParentBuildsNothing)
{
    TutorialHand hand;
    // The hand moves its parent, so without one there is nothing to animate, and the update below
    // has to cope with the null gesture.
    hand.willAppear();
    EXPECT_EQ(hand.getGesture(), nullptr);
    hand.update(JTime::fromSeconds(0.1));
}

namespace {

// One placement case. `frame` and `arrow` tell which pictures exist; direction 0 is left, 2 is up,
// 3 is down, and a value outside 0 to 3 gets no arrow.
struct FrameCase {
    const char* what;
    int direction;
    bool frame;
    bool arrow;
    // Expected frame origin (left, top) relative to the target centre, and size.
    float left, top, width, height;
};

} // namespace

// The target centre is (480 + 40 / 2, 390 + 20 / 2) = (500, 400). For "up" the frame's left is 500
// - 10 - 72.5 = 417.5 and its top is 400 + 30 - 0.145 * 70 = 419.85, so the frame overlaps the
// 30-high arrow by 10.15.
TEST(TutFrameRender, PlacesTheFrameBesideTheTarget)
{
    // 100 x 40 text, 20 x 30 arrows, a 60 x 60 frame; target centre (500, 400).
    const FrameCase cases[] = {
        {"up, anchor 0.5", 2, true, true, -10.0f - 72.5f, 30.0f - 0.145f * 70.0f, 145.0f, 70.0f},
        {"down", 3, true, true, -10.0f - 72.5f, -30.0f - 0.855f * 70.0f, 145.0f, 70.0f},
        {"left", 0, true, true, 20.0f - 0.145f * 145.0f, -15.0f - 35.0f, 145.0f, 70.0f},
        {"no arrow for another direction", 5, true, true, 0.0f, 0.0f, 145.0f, 70.0f},
        {"a missing arrow picture counts as 0 x 0", 2, true, false, -72.5f, -0.145f * 70.0f, 145.0f, 70.0f},
        {"without a frame the text's size", 2, false, true, -10.0f - 62.5f, 30.0f - 0.145f * 50.0f, 125.0f, 50.0f},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh world, because a picture added for one case would otherwise still
        // exist in a case that needs it missing.
        TutorialWorld w;
        // The ten characters drawn below measure 100 x 40 in this font, the text size the table is
        // built on.
        w.world.env.addFont("font", 40.0f);
        if (c.arrow) {
            for (const char* side : {"left", "right", "up", "down"})
                w.world.env.addPicture(std::string("tutorial/dialog_help_arrow_") + side + ".png", 20, 30);
        }
        if (c.frame)
            w.world.env.addPicture("tutorial/dialog_help_small.png", 60, 60);
        auto render = std::make_unique<TutFrameRender>();
        DrawRecorder recorder;
        render->draw("0123456789", 480, 390, 40, 20, c.direction, 0.5f);

        // Where it says it paints them: the frame, the arrow and the text.
        const TutFrameRender::Placement placement = render->place("0123456789", 480, 390, 40, 20, c.direction, 0.5f);
        EXPECT_NEAR(placement.tip.x, 500, 1e-2);
        EXPECT_NEAR(placement.tip.y, 400, 1e-2);

        // The frame may be painted as several images, so their union is measured. The box starts
        // inverted so that the first image sets all four sides; without a frame picture it stays
        // inverted, which is why the checks below depend on c.frame.
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        int arrows = 0;
        for (const DrawRecorder::Op& op : recorder.ofKind(DrawRecorder::Kind::Image)) {
            // The picture's name separates the arrow from the frame pieces, which must not widen
            // the box with the arrow's rectangle.
            if (op.text.find("arrow") != std::string::npos) {
                ++arrows;
                EXPECT_EQ(op.rect.x, placement.arrow.x);
                EXPECT_EQ(op.rect.y, placement.arrow.y);
                EXPECT_EQ(op.rect.width, placement.arrow.width);
                EXPECT_EQ(op.rect.height, placement.arrow.height);
                continue;
            }
            left = std::min(left, op.rect.x);
            top = std::min(top, op.rect.y);
            right = std::max(right, op.rect.x + op.rect.width);
            bottom = std::max(bottom, op.rect.y + op.rect.height);
        }
        const bool drawsArrow = c.arrow && c.direction >= 0 && c.direction < 4;
        EXPECT_EQ(arrows, drawsArrow ? 1 : 0);
        if (!drawsArrow)
            EXPECT_EQ(placement.arrow.width * placement.arrow.height, 0.0f);
        if (c.frame) {
            EXPECT_NEAR(left, 500 + c.left, 1e-2);
            EXPECT_NEAR(top, 400 + c.top, 1e-2);
            EXPECT_NEAR(right - left, c.width, 1e-2);
            EXPECT_NEAR(bottom - top, c.height, 1e-2);
        }
        EXPECT_NEAR(placement.frame.x, 500 + c.left, 1e-2);
        EXPECT_NEAR(placement.frame.y, 400 + c.top, 1e-2);
        EXPECT_NEAR(placement.frame.width, c.width, 1e-2);
        EXPECT_NEAR(placement.frame.height, c.height, 1e-2);
        // The text is centred in the frame.
        const std::vector<DrawRecorder::Op> strings = recorder.ofKind(DrawRecorder::Kind::String);
        ASSERT_EQ(strings.size(), 1u);
        // For "up" the text starts at x = 417.5 + (145 - 100) / 2 = 440 and y = 419.85 + (70 - 40)
        // / 2 = 434.85.
        EXPECT_NEAR(strings[0].rect.x, 500 + c.left + (c.width - 100) / 2, 1e-2);
        EXPECT_NEAR(strings[0].rect.y, 400 + c.top + (c.height - 40) / 2, 1e-2);
        EXPECT_EQ(placement.text, ofRectangle(strings[0].rect.x, strings[0].rect.y, 100, 40));
    }
}
