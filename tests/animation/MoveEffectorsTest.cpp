/*
 * Checks where the move effectors put a widget at the start, on the way and at the end of a run.
 * Most effectors are loaded from an XML element, some are made in code; each gets a target and is
 * then driven by update calls with chosen times, after which the widget's position is compared.
 * The edge variants also depend on the global screen scaler, which is set to a known size first
 * and reset at the end.
 */
#include "AnimationTestSupport.h"

#include "animation/Easing.h"
#include "animation/EffectorWidgetMove.h"
#include "animation/EffectorWidgetMoveBottom.h"
#include "animation/EffectorWidgetMoveLeft.h"
#include "animation/EffectorWidgetMoveTop.h"
#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

ofPoint at(const Widget& widget)
{
    return widget.getPosition();
}

void expectAt(const Widget& widget, float x, float y, const std::string& what)
{
    EXPECT_FLOAT_EQ(widget.getPosition().x, x) << what;
    EXPECT_FLOAT_EQ(widget.getPosition().y, y) << what;
}

} // namespace

// The widget stands at (10, 20) and the move names (100, 50). With "t" the start is the widget's
// own place, so the middle is (55, 35). With "o" the end is an offset: 10 + 100 and 20 + 50 give
// (110, 70). An "x" or "y" leaves the other axis alone, and "f" takes the start from the element,
// here the default 0, so the middle is (50, 25).
TEST(EffectorWidgetMove, ModeLettersChooseTheEnds)
{
    struct Case {
        const char* mode;
        ofPoint middle;
        ofPoint end;
    } cases[] = {
        {"t", {55, 35, 0}, {100, 50, 0}},
        {"ot", {60, 45, 0}, {110, 70, 0}},
        {"tx", {55, 20, 0}, {100, 20, 0}},
        {"TX", {55, 20, 0}, {100, 20, 0}},
        {"ty", {10, 35, 0}, {10, 50, 0}},
        {"", {10, 20, 0}, {10, 20, 0}},
        {"ft", {50, 25, 0}, {100, 50, 0}},
    };
    for (const Case& c : cases) {
        Widget widget;
        widget.setPosition(10, 20);
        std::string xml = std::string(R"(<EfxMove to_x="100" to_y="50" duration="1" mode=")") + c.mode + "\"/>";
        std::unique_ptr<EffectorWidget> move(loadEffector(xml));
        move->setTarget(&widget);
        move->update(secs(0.5));
        expectAt(widget, c.middle.x, c.middle.y, std::string("middle ") + c.mode);
        EXPECT_FALSE(move->isFinished());
        move->update(secs(0.5));
        expectAt(widget, c.end.x, c.end.y, std::string("end ") + c.mode);
        EXPECT_TRUE(move->isFinished()) << c.mode;
    }
}

TEST(EffectorWidgetMove, DurationsAndBounce)
{
    Widget widget;
    widget.setPosition(10, 20);
    // Without a duration the move has no way between its ends: it lands at once when the delay of
    // half a second is over.
    std::unique_ptr<EffectorWidget> jump(loadEffector(R"(<EfxMove to_x="100" to_y="50" delay="0.5"/>)"));
    jump->setTarget(&widget);
    jump->update(secs(0.5));
    expectAt(widget, 100, 50, "jump");
    EXPECT_TRUE(jump->isFinished());

    std::unique_ptr<EffectorWidgetMove> timed(EffectorWidgetMove::moveTo(&widget, ofPoint(0, 0, 0), nullptr, 0.0, 0.3));
    timed->update(secs(0.2));
    EXPECT_FALSE(timed->isFinished());
    timed->update(secs(0.1));
    EXPECT_TRUE(timed->isFinished());
    expectAt(widget, 0, 0, "moveTo");

    std::unique_ptr<EffectorWidgetMove> bounce(
        EffectorWidgetMove::moveBy(&widget, ofPoint(100, 0, 0), &easeBounce, 0.0f, 1.0f));
    // Tracks the largest x, because the easing must carry the widget more than 20 past its end of
    // 100 before it settles exactly there.
    float furthest = 0.0f;
    while (!bounce->isFinished()) {
        bounce->update(secs(0.01));
        furthest = std::max(furthest, at(widget).x);
    }
    EXPECT_GT(furthest, 120.0f);
    expectAt(widget, 100, 0, "bounce end");

    // Reset captures the ends again; reverse swaps the captured ones.
    std::unique_ptr<EffectorWidget> back(loadEffector(R"(<EfxMove to_x="0" to_y="0" duration="1" mode="t"/>)"));
    back->setTarget(&widget);
    back->update(secs(1.0));
    expectAt(widget, 0, 0, "back");
    back->reverse();
    back->reset();
    // Moved away after the reset to show that the reversed run ends at (100, 0), the place
    // captured as the start of the first run, and not where the widget now stands.
    widget.setPosition(5, 5);
    back->update(secs(1.0));
    expectAt(widget, 100, 0, "recaptured");
}

// A bar hidden and shown again and again by the same two moves: each replay
// goes the loaded offset from where the widget stands, not from where the
// last capture's end was.
TEST(EffectorWidgetMove, AnOffsetMoveReplayedGoesTheSameDistanceEachTime)
{
    Widget widget;
    widget.setPosition(10, 20);
    std::unique_ptr<EffectorWidget> down(loadEffector(R"(<EfxMove to_x="0" to_y="104" duration="1" mode="to"/>)"));
    std::unique_ptr<EffectorWidget> up(loadEffector(R"(<EfxMove to_x="0" to_y="-104" duration="1" mode="to"/>)"));
    down->setTarget(&widget);
    up->setTarget(&widget);
    for (int run = 1; run <= 3; ++run) {
        down->reset();
        down->update(secs(1.0));
        expectAt(widget, 10, 124, "down, run " + std::to_string(run));
        up->reset();
        up->update(secs(1.0));
        expectAt(widget, 10, 20, "up, run " + std::to_string(run));
    }
    // One move replayed three times goes three offsets.
    for (int run = 1; run <= 3; ++run) {
        down->reset();
        down->update(secs(1.0));
    }
    // The end is worked out from the current place at each replay: 20 + 3 * 104 = 332.
    expectAt(widget, 10, 332, "three downs");
}

TEST(EffectorWidgetMove, EdgeVariantsStartBeyondTheVisibleWindow)
{
    ScreenScaler& scaler = ScreenScaler::instance();
    scaler.reset();
    scaler.setDesignSize(1024, 768);
    // Window and design size are equal, so no scaling enters the expected edges below.
    scaler.setWindowSize(1024, 768);

    Widget parent;
    auto* widget = new Widget("w");
    widget->setOwnedByParent(true);
    parent.addChild(widget, 0, false);
    widget->setFrame(ofRectangle(100, 200, 80, 50));

    EffectorWidgetMoveBottom up;
    up.setTarget(widget);
    // The start lies at the lower edge of the window, 768, with x unchanged; the end is the place
    // the widget had when it became the target.
    EXPECT_EQ(up.getFrom(), ofPoint(100, 768, 0));
    EXPECT_EQ(up.getTo(), ofPoint(100, 200, 0));
    up.update(JTime::zero);
    expectAt(*widget, 100, 768, "up start");
    up.update(secs(0.25));
    expectAt(*widget, 100, 200, "up end");

    EffectorWidgetMoveLeft left;
    left.setTarget(widget);
    // One widget width, 80, to the left of the window's edge.
    EXPECT_EQ(left.getFrom(), ofPoint(-80, 200, 0));

    // The parent's offset is taken into account.
    parent.setFrame(ofRectangle(0, 100, 1024, 668));
    EffectorWidgetMoveTop top;
    top.setTarget(widget);
    // Positions are relative to the parent, so its 100 is subtracted as well as the widget's
    // height: 0 - 50 - 100 = -150.
    EXPECT_EQ(top.getFrom(), ofPoint(100, -150, 0));

    // A default target given by bind computes no start.
    std::unique_ptr<EffectorWidget> bound(loadEffector(R"(<move_up duration="1"/>)"));
    // The element is named after the direction of the motion, the class after the edge it starts
    // from.
    ASSERT_NE(dynamic_cast<EffectorWidgetMoveBottom*>(bound.get()), nullptr);
    EXPECT_EQ(bound->bind(&parent, widget), widget);
    EXPECT_EQ(static_cast<EffectorWidgetMove*>(bound.get())->getFrom(), ofPoint(0, 0, 0));
    scaler.reset();
}
