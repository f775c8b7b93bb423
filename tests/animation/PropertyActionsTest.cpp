// The leaf actions that change a property of their target over time, and the
// wait.
#include "ActionTestSupport.h"

#include "animation/ActionAniImage.h"
#include "animation/ActionColor.h"
#include "animation/ActionMoveSpline.h"
#include "animation/ActionRotate.h"
#include "animation/ActionRotateBy.h"
#include "animation/ActionScale.h"
#include "animation/ActionWait.h"
#include "ui/JImage.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// How far two angles lie apart on the circle.
float angleGap(float a, float b)
{
    // The plain difference is wrong across the zero mark: 350 and 10 differ by 340, but lie only
    // 20 apart. The remainder also makes 0 and 360 count as the same angle.
    float gap = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(gap, 360.0f - gap);
}

float degrees(const Widget& widget)
{
    return widget.getRotation().getDegrees();
}

// Records the frame numbers it is asked to show.
class FrameProbe : public ActionAniImage {
public:
    // Holds one entry for each call, repeats included, so a test can see how long a frame stayed
    // as well as the order.
    std::vector<int> shown;

protected:
    void showFrame(JImage&, int frame) override { shown.push_back(frame); }
};

} // namespace

// Each row gives the target's rotation before the action, then the expected angle at half time and
// at the end. Without a mode both ends are used as written. When a mode leaves an end open, that
// end is read from the target and shifted by a full turn if this shortens the way: 10 becomes 370
// on the way to 350, so half time is 360, which is 0.
TEST(PropertyActions, RotateTakesGivenEndsAsWrittenAndCapturedEndsTheShortWay)
{
    struct Case {
        const char* attributes;
        float start;
        float half;
        float end;
    } cases[] = {
        // 350 down to 10: 340 degrees through 180.
        {"from=\"350\" to=\"10\"", 0, 180, 10},
        // From the current 10 (taken as 370) down to 350.
        {"to=\"350\" mode=\"t\"", 10, 0, 350},
        {"from=\"100\" to=\"200\" mode=\"t\"", 40, 120, 200},
        // To the current 300 (taken as -60) from 100.
        {"from=\"100\" mode=\"f\"", 300, 20, 300},
        // "by" replaces "to"; 0 leaves it.
        {"from=\"30\" to=\"500\" by=\"90\"", 0, 75, 120},
        {"from=\"30\" to=\"60\" by=\"0\"", 0, 45, 60},
        // "o" adds the start to the end.
        {"from=\"10\" to=\"20\" mode=\"fto\"", 0, 20, 30},
        {"to=\"5\" mode=\"o\"", 40, 60, 80},
        // Without "f" and "t" nothing changes.
        {"from=\"10\" to=\"90\" mode=\"\"", 40, 40, 40},
        {"from=\"0\" to=\"90\" mode=\"FT\"", 45, 45, 90},
    };
    // In the row with only "o", neither end is given, so both are the current 40 and the "to" of 5
    // is ignored. Adding the start to the end gives 80, and half time is 60. The "by" row ends at
    // 30 + 90 = 120 in the same manner, whatever "to" says.
    for (const Case& c : cases) {
        Widget target("target");
        target.setRotation(Angle::fromDegrees(c.start));
        auto action = loadAction<ActionRotate>(std::string("<EfxRotate duration=\"1\" ") + c.attributes + "/>");
        action->bind(nullptr, &target);
        step(*action, 0.5);
        EXPECT_LT(angleGap(degrees(target), c.half), 1e-3f) << c.attributes << " " << degrees(target);
        EXPECT_FALSE(action->isFinished()) << c.attributes;
        step(*action, 0.5);
        EXPECT_LT(angleGap(degrees(target), c.end), 1e-3f) << c.attributes << " " << degrees(target);
        EXPECT_TRUE(action->isFinished()) << c.attributes;
    }
}

TEST(PropertyActions, RotationsReadTheTargetWhenTheirDelayHasPassedAndAgainAfterAReset)
{
    Widget target("target");
    target.setRotation(Angle::fromDegrees(30.0));
    auto by = loadAction<ActionRotateBy>("<EfxRotateBy delay=\"0.5\" duration=\"1\" angle=\"360\"/>");
    by->bind(nullptr, &target);
    step(*by, 0.25);
    // Changed in the middle of the delay: the start must be this 40, not the 30 that was there
    // when the action was bound.
    target.setRotation(Angle::fromDegrees(40.0));
    step(*by, 0.25);
    EXPECT_EQ(by->getStart(), 40.0f);
    // Half of the full turn is added to the start: 40 + 180 = 220.
    step(*by, 0.5);
    EXPECT_LT(angleGap(degrees(target), 220.0f), 1e-3f);
    step(*by, 0.5);
    // Once around: back where it started.
    EXPECT_LT(angleGap(degrees(target), 40.0f), 1e-3f);
    EXPECT_TRUE(by->isFinished());

    target.setRotation(Angle::fromDegrees(100.0));
    by->reset();
    // The reset brings the delay back too. The first step uses it up, the second turns half way:
    // 100 + 180 = 280.
    step(*by, 0.5, 2);
    EXPECT_LT(angleGap(degrees(target), 280.0f), 1e-3f);

    // "t" captures the start again after a reset.
    auto rotate = loadAction<ActionRotate>("<EfxRotate duration=\"1\" to=\"90\" mode=\"t\"/>");
    rotate->bind(nullptr, &target);
    step(*rotate, 0.5, 2);
    EXPECT_LT(angleGap(degrees(target), 90.0f), 1e-3f);
    // With the new start the half way is (70 + 90) / 2 = 80; a start kept from the first run, 280,
    // would not lead there.
    target.setRotation(Angle::fromDegrees(70.0));
    rotate->reset();
    step(*rotate, 0.5);
    EXPECT_LT(angleGap(degrees(target), 80.0f), 1e-3f);
}

// As with rotations, "f" and "t" say which ends the element gives, and an end without its letter
// comes from the target. "x" or "y" limits the change to one axis. With "fto" the end is the sum
// of both points, (1 + 2, 1 + 3) = (3, 4), so half time is (2, 2.5).
TEST(PropertyActions, ScaleModesChooseWhichEndsComeFromTheTarget)
{
    struct Case {
        const char* attributes;
        ofPoint half;
        ofPoint end;
    } cases[] = {
        {"from_x=\"1\" from_y=\"1\" to_x=\"3\" to_y=\"5\"", {2, 3, 0}, {3, 5, 0}},
        // Only x changes; y stays at the target's.
        {"from_x=\"1\" from_y=\"7\" to_x=\"3\" to_y=\"9\" mode=\"ftx\"", {2, 3, 0}, {3, 3, 0}},
        {"from_x=\"1\" from_y=\"1\" to_x=\"3\" to_y=\"5\" mode=\"yft\"", {2, 3, 0}, {2, 5, 0}},
        // From the current scale, whose z the tween drops.
        {"to_x=\"4\" to_y=\"5\" mode=\"t\"", {3, 4, 0}, {4, 5, 0}},
        // To the current scale, z included.
        {"from_x=\"0\" from_y=\"0\" mode=\"f\"", {1, 1.5f, 0}, {2, 3, 7}},
        // Both ends current: nothing changes but z.
        {"from_x=\"9\" to_x=\"9\" mode=\"x\"", {2, 3, 0}, {2, 3, 7}},
        {"from_x=\"1\" from_y=\"1\" to_x=\"2\" to_y=\"3\" mode=\"fto\"", {2, 2.5f, 0}, {3, 4, 0}},
        // Every value defaults to 1.
        {"", {1, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        Widget target("target");
        // The odd z shows where an end came from. During the run z is 0; at the end it is 7 if the
        // end was captured from the target, and 0 if it was read from the element.
        target.setScale(ofPoint(2, 3, 7));
        auto action = loadAction<ActionScale>(std::string("<EfxScaleXY duration=\"1\" ") + c.attributes + "/>");
        action->bind(nullptr, &target);
        step(*action, 0.5);
        EXPECT_EQ(target.getScale(), c.half) << c.attributes;
        step(*action, 0.5);
        // The last step sets the end point itself rather than a computed value, which is why z can
        // jump from 0 back to 7 here.
        EXPECT_EQ(target.getScale(), c.end) << c.attributes;
        EXPECT_TRUE(action->isFinished()) << c.attributes;
    }
}

TEST(PropertyActions, ScaleMadeInCodeEndsOnAllThreeComponentsAndCanRunBackwards)
{
    Widget target("target");
    ActionScale action;
    action.setDuration(secs(1));
    // A single number fills x, y and z alike, as the (2, 2, 2) below shows once the ends are
    // swapped.
    action.setFrom(0.5f);
    action.setTo(2.0f);
    action.reverse();
    EXPECT_EQ(action.getFrom(), ofPoint(2, 2, 2));
    action.setTarget(&target);
    step(action, 0.5);
    // Reversed, the scale falls from 2 to 0.5, so half time is 1.25. The z stays 0 until the end
    // point sets it to 0.5.
    EXPECT_EQ(target.getScale(), ofPoint(1.25f, 1.25f, 0));
    step(action, 0.5);
    EXPECT_EQ(target.getScale(), ofPoint(0.5f, 0.5f, 0.5f));

    // A reset captures the open end again.
    auto captured = loadAction<ActionScale>("<EfxScaleXY duration=\"1\" to_x=\"4\" to_y=\"5\" mode=\"t\"/>");
    captured->bind(nullptr, &target);
    step(*captured, 1);
    // Half way from (0, 1) to (4, 5) is (2, 3). If the reset kept the first start of 0.5, the
    // result would be (2.25, 2.75).
    target.setScale(ofPoint(0, 1, 0));
    captured->reset();
    step(*captured, 0.5);
    EXPECT_EQ(target.getScale(), ofPoint(2, 3, 0));
}

// All four channels, alpha included, are blended separately and cut to whole numbers: half of 255
// is 127.5, which gives 7F. A "0x" prefix is accepted. One bad digit makes the entire value white,
// so the way from "FF00zz00" to black passes through 7F in red and blue as well.
TEST(PropertyActions, ColorTintsTheTargetAndEndsOnTheExactColour)
{
    struct Case {
        const char* attributes;
        uint32_t half;
        uint32_t end;
    } cases[] = {
        {"from=\"FFFFFFFF\" to=\"00FFFFFF\"", 0x7FFFFFFF, 0x00FFFFFF},
        {"from=\"0xFF000000\" to=\"FF00FF00\"", 0xFF007F00, 0xFF00FF00},
        // Missing or not hexadecimal: white.
        {"from=\"FF00zz00\" to=\"FF000000\"", 0xFF7F7F7F, 0xFF000000},
        {"", 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        Widget target("target");
        // A colour that appears in no expected value, so the results show that the target's own
        // colour is not an input.
        target.setColor(0x12345678);
        auto action = loadAction<ActionColor>(std::string("<EfxColor duration=\"1\" ") + c.attributes + "/>");
        action->bind(nullptr, &target);
        step(*action, 0.5);
        EXPECT_EQ(target.getColor(), c.half) << c.attributes;
        step(*action, 0.5);
        EXPECT_EQ(target.getColor(), c.end) << c.attributes;
        EXPECT_TRUE(action->isFinished()) << c.attributes;
    }

    // An easing that overshoots still ends on the exact colour.
    Widget target("target");
    auto bounce = loadAction<ActionColor>("<EfxColor duration=\"1\" modifier=\"bounce\" from=\"FF000000\" to=\"FFC0C0C0\"/>");
    bounce->bind(nullptr, &target);
    step(*bounce, 0.25, 4);
    EXPECT_EQ(target.getColor(), 0xFFC0C0C0u);
}

TEST(PropertyActions, WaitLastsItsDelayPlusItsDurationOrARandomDelay)
{
    auto wait = loadAction<ActionWait>("<EfxWait delay=\"0.5\" duration=\"1\"/>");
    // Delay and duration add up to 1.5 seconds, so two steps of a half must not be enough and the
    // third must be.
    step(*wait, 0.5, 2);
    EXPECT_FALSE(wait->isFinished());
    step(*wait, 0.5);
    EXPECT_TRUE(wait->isFinished());

    // A range whose first number is negative keeps the written delay of 0.25. In the other rows
    // the range replaces it, even when it comes out as 0, as it does when the second number is
    // missing. Spaces, commas and semicolons all separate the numbers.
    struct Case {
        const char* range;
        double low;
        double high;  // exclusive; equal to low for a fixed delay
    } cases[] = {
        {"-1 0", 0.25, 0.25},
        {"-1 5", 0.25, 0.25},
        {"0 2", 0, 2},
        {"0,-2", 0, 0},
        {"3;-2", 0, 2},
        {"0 0", 0, 0},
        {"3", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        // Collects the distinct delays of forty loads. A fixed delay leaves exactly one entry,
        // while a random one is all but certain to leave several.
        std::set<double> delays;
        for (int i = 0; i < 40; ++i) {
            auto random = loadAction<ActionWait>(std::string("<EfxWait delay=\"0.25\" range=\"") + c.range + "\"/>");
            double delay = random->getDelay().seconds();
            delays.insert(delay);
            if (c.low == c.high) {
                EXPECT_EQ(delay, c.low) << c.range;
            } else {
                EXPECT_GE(delay, c.low) << c.range;
                EXPECT_LT(delay, c.high) << c.range;
            }
        }
        // A random delay is drawn anew at each load.
        EXPECT_EQ(delays.size() > 1, c.low != c.high) << c.range;
    }
}

TEST(PropertyActions, AniImageStepsThroughItsFrameList)
{
    JImage image("image");
    FrameProbe action;
    XmlFragment xml("<EfxAniImg duration=\"3\"><Frame idx=\"3\"/><Frame idx=\"1\"/><Frame/><Frame idx=\"2\"/></EfxAniImg>");
    action.load(xml.element());
    // A frame without an index counts as 0 and keeps its place in the list.
    EXPECT_EQ(action.getFrames(), (std::vector<int>{3, 1, 0, 2}));

    XmlFragment three("<EfxAniImg duration=\"3\"><Frame idx=\"3\"/><Frame idx=\"1\"/><Frame idx=\"2\"/></EfxAniImg>");
    // Loading again replaces the list instead of adding to it; otherwise the four earlier frames
    // would turn up in what is shown below.
    action.load(three.element());
    action.bind(nullptr, &image);
    // The six steps give the values 1/6, 2/6 and so on up to 1. Frame 3 stays below one half,
    // frame 1 takes over at exactly one half, and frame 2 comes with the sixth step.
    step(action, 0.5, 6);
    // Each for an equal share; the last only when the value reaches 1.
    EXPECT_EQ(action.shown, (std::vector<int>{3, 3, 1, 1, 1, 2}));
    EXPECT_TRUE(action.isFinished());

    // A target of another kind is left alone; the action still ends.
    Widget plain("plain");
    FrameProbe other;
    other.load(three.element());
    other.bind(nullptr, &plain);
    step(other, 1.5, 2);
    EXPECT_TRUE(other.shown.empty());
    EXPECT_TRUE(other.isFinished());
}

TEST(PropertyActions, AniImageHoldsAnOvershootingValueInsideTheFrameList)
{
    FrameProbe action;
    XmlFragment xml("<EfxAniImg duration=\"1\" modifier=\"bounce\"><Frame idx=\"10\"/><Frame idx=\"11\"/>"
                    "<Frame idx=\"12\"/><Frame idx=\"13\"/><Frame idx=\"14\"/></EfxAniImg>");
    action.load(xml.element());
    // Values beyond either end are held at the last or first frame. Not-a-number compares false
    // with everything and has no defined conversion to an integer, so it needs its own answer, the
    // first frame. An empty list has no frame to give and yields -1.
    EXPECT_EQ(action.frameAt(1.3f), 14);
    EXPECT_EQ(action.frameAt(-0.2f), 10);
    EXPECT_EQ(action.frameAt(std::numeric_limits<float>::quiet_NaN()), 10);
    EXPECT_EQ(FrameProbe().frameAt(0.5f), -1);

    // Bounce easing swings past 1 on its way to the end.
    JImage image("image");
    action.bind(nullptr, &image);
    step(action, 0.05, 20);
    // One entry for each update. The size is asserted first because back() on an empty list is
    // undefined.
    ASSERT_EQ(action.shown.size(), 20u);
    for (int frame : action.shown) {
        EXPECT_GE(frame, 10);
        EXPECT_LE(frame, 14);
    }
    EXPECT_EQ(action.shown.back(), 14);
}

// Three points split the curve into two equal parts of the value, so half time falls on the middle
// point, (100, 0). With "center" the middle of the 20 by 10 widget follows the curve, and the
// position is half the size less: (90, -5), then (90, 95).
TEST(PropertyActions, MoveSplineCarriesThePositionOrTheCentreAlongTheCurve)
{
    const char* points = "<Point coor_x=\"0\" coor_y=\"0\"/><Point coor_x=\"100\" coor_y=\"0\"/>"
                         "<Point coor_x=\"100\" coor_y=\"100\"/>";
    struct Case {
        const char* attributes;
        ofPoint half;
        ofPoint end;
    } cases[] = {
        {"center=\"1\"", {90, -5}, {90, 95}},
        {"", {100, 0}, {100, 100}},
        {"center=\"0\"", {100, 0}, {100, 100}},
    };
    for (const Case& c : cases) {
        Widget target("target");
        target.setFrame(ofRectangle(0, 0, 20, 10));
        auto action = loadAction<ActionMoveSpline>(std::string("<EfxMoveSpline duration=\"1\" ") + c.attributes + ">" +
                                                   points + "</EfxMoveSpline>");
        ASSERT_EQ(action->getPoints().size(), 3u);
        action->bind(nullptr, &target);
        step(*action, 0.5);
        EXPECT_NEAR(target.getPosition().x, c.half.x, 1e-3) << c.attributes;
        EXPECT_NEAR(target.getPosition().y, c.half.y, 1e-3) << c.attributes;
        EXPECT_FALSE(action->isFinished());
        step(*action, 0.5);
        // Within a hair of the last point.
        EXPECT_NEAR(target.getPosition().x, c.end.x, 0.1) << c.attributes;
        EXPECT_NEAR(target.getPosition().y, c.end.y, 0.1) << c.attributes;
        EXPECT_TRUE(action->isFinished());
    }

    // The end rule reads the eased value: bounce first reaches 1 at a tenth.
    Widget target("target");
    auto bounce = loadAction<ActionMoveSpline>(std::string("<EfxMoveSpline duration=\"1\" modifier=\"bounce\">") +
                                               points + "</EfxMoveSpline>");
    bounce->bind(nullptr, &target);
    // The duration is one second, yet the action ends after a tenth of it, because the easing has
    // reached 1 by then and the elapsed time is not asked.
    step(*bounce, 0.05);
    EXPECT_FALSE(bounce->isFinished());
    step(*bounce, 0.05);
    EXPECT_TRUE(bounce->isFinished());

    // Without points the target goes to the origin.
    target.setPosition(50, 50);
    auto empty = loadAction<ActionMoveSpline>("<EfxMoveSpline duration=\"1\"/>");
    empty->bind(nullptr, &target);
    step(*empty, 0.5);
    EXPECT_EQ(target.getPosition(), ofPoint(0, 0, 0));
}

// Time and end rules must work with no widget to change, and also when the widget disappears half
// way. Each element lasts one second, so two steps of a half separate running from finished.
TEST(PropertyActions, WithoutATargetEachActionStillEndsByItsRule)
{
    const char* actions[] = {
        "<EfxRotate duration=\"1\" to=\"90\" mode=\"t\"/>",
        "<EfxRotateBy duration=\"1\" angle=\"90\"/>",
        "<EfxScaleXY duration=\"1\" mode=\"fto\"/>",
        "<EfxColor duration=\"1\"/>",
        "<EfxAniImg duration=\"1\"><Frame idx=\"1\"/></EfxAniImg>",
        "<EfxMoveSpline duration=\"1\"><Point coor_x=\"1\"/><Point coor_x=\"2\"/></EfxMoveSpline>",
        "<EfxWait duration=\"1\"/>",
    };
    for (const char* xml : actions) {
        std::unique_ptr<EffectorWidget> action(loadActionFromXml(xml));
        ASSERT_NE(action, nullptr) << xml;
        step(*action, 0.5);
        EXPECT_FALSE(action->isFinished()) << xml;
        step(*action, 0.5);
        EXPECT_TRUE(action->isFinished()) << xml;

        // A target that goes away while the action runs reads as none.
        auto* target = new JImage("target");
        // The action has already finished; without the reset the steps below would not run it
        // again.
        action->reset();
        action->setTarget(target);
        step(*action, 0.5);
        // Deleted in the middle of the run. An action that kept using the plain address would
        // write to freed memory in the next step; instead the target must read as null.
        delete target;
        step(*action, 0.5);
        EXPECT_TRUE(action->isFinished()) << xml;
        EXPECT_EQ(action->getTarget(), nullptr) << xml;
    }
}
