/*
 * Builds small widget trees and checks the numbers that come out of them. The first half covers
 * geometry: anchored children are placed during the parent's update, pivots follow the frame, and
 * points are converted between widgets. The second half sends touches and wheel movement into a
 * root widget and follows them down to the child that takes them, which then captures the rest of
 * the gesture. Many widgets live on the stack or in smart pointers, so the tests detach them from
 * their parents before they go out of scope.
 */
#include "UiTestSupport.h"

#include "core/XmlUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Sized {
    float w, h;
    const char* anchor;
};

// A parent of the given size with one child per entry; returns the children's
// frames after one update.
std::vector<ofRectangle> arrange(float parentW, float parentH, bool horizontal, const std::vector<Sized>& kids)
{
    Widget parent;
    parent.setFrame(ofRectangle(0, 0, parentW, parentH));
    parent.setHorizontalFlow(horizontal);
    std::vector<std::unique_ptr<Widget>> owned;
    for (const Sized& kid : kids) {
        owned.push_back(std::make_unique<Widget>());
        // The odd origin (7, 9) makes an axis the layout leaves alone easy to spot.
        owned.back()->setFrame(ofRectangle(7, 9, kid.w, kid.h));
        owned.back()->setAnchor(parseAlign(kid.anchor));
        parent.addChild(owned.back().get(), 0, false);
    }
    // Anchors take effect in update(), not when they are set; no time needs to pass.
    parent.update(JTime::zero);
    std::vector<ofRectangle> frames;
    for (const auto& child : owned)
        frames.push_back(child->getFrame());
    // The children are declared after the parent and so die first; without this the parent would
    // be left with dangling pointers.
    parent.removeAllChildren();
    return frames;
}

} // namespace

TEST(WidgetGeometry, AnchorLayout)
{
    // Vertical flow: north children stack, each centred across by itself.
    auto v = arrange(300, 300, false, {{40, 10, "N"}, {40, 20, "N"}, {40, 30, "N"}});
    // Across, (300 - 40) / 2 = 130. Down, each child starts where the one before ends: 0, 10, 30.
    EXPECT_EQ(v[0], ofRectangle(130, 0, 40, 10));
    EXPECT_EQ(v[1], ofRectangle(130, 10, 40, 20));
    EXPECT_EQ(v[2], ofRectangle(130, 30, 40, 30));

    // Horizontal flow: side by side at the top, centred as a group.
    auto h = arrange(300, 300, true, {{40, 10, "N"}, {40, 20, "N"}, {40, 30, "N"}});
    // The group is 3 * 40 = 120 wide, so it starts at (300 - 120) / 2 = 90 and steps by 40.
    EXPECT_EQ(h[0], ofRectangle(90, 0, 40, 10));
    EXPECT_EQ(h[1], ofRectangle(130, 0, 40, 20));
    EXPECT_EQ(h[2], ofRectangle(170, 0, 40, 30));

    auto c = arrange(200, 100, true, {{40, 10, "C"}, {60, 10, "C"}});
    // Together 100 wide in 200, so the group starts at 50; each child is centred in height, (100 -
    // 10) / 2 = 45.
    EXPECT_EQ(c[0].x, 50.0f);
    EXPECT_EQ(c[1].x, 90.0f);
    EXPECT_EQ(c[0].y, 45.0f);

    // A 50-wide child in 101 leaves 51, half of which is 25.5: "C" drops the fraction and "Cs"
    // keeps it. "CV" moves only y and "CH" only x. Unknown names, including lower-case "c", leave
    // the frame at (7, 9).
    struct Case {
        const char* anchor;
        float x, y;
    } cases[] = {
        {"C", 25.0f, 25.0f}, {"Cs", 25.5f, 25.5f}, {"CV", 7.0f, 25.0f}, {"CH", 25.0f, 9.0f},
        {"SE", 51.0f, 51.0f}, {"NW", 0.0f, 0.0f}, {"bogus", 7.0f, 9.0f}, {"c", 7.0f, 9.0f},
    };
    for (const Case& k : cases) {
        auto one = arrange(101, 101, true, {{50, 50, k.anchor}});
        EXPECT_EQ(one[0].x, k.x) << k.anchor;
        EXPECT_EQ(one[0].y, k.y) << k.anchor;
    }

    // East and south flow inward along their direction.
    auto e = arrange(100, 100, true, {{10, 10, "E"}, {20, 10, "E"}});
    // The first child sits against the right edge, 100 - 10 = 90, and the next goes to its left,
    // 90 - 20 = 70.
    EXPECT_EQ(e[0].x, 90.0f);
    EXPECT_EQ(e[1].x, 70.0f);
}

TEST(WidgetGeometry, HiddenChildrenNeitherArrangeNorCount)
{
    Widget parent;
    parent.setFrame(ofRectangle(0, 0, 200, 100));
    Widget a, hidden;
    a.setFrame(ofRectangle(0, 0, 40, 10));
    hidden.setFrame(ofRectangle(3, 4, 60, 90));
    a.setAnchor(parseAlign("C"));
    hidden.setAnchor(parseAlign("C"));
    hidden.setVisible(false);
    parent.addChild(&a, 0, false);
    parent.addChild(&hidden, 0, false);
    parent.update(JTime::zero);
    // (200 - 40) / 2 = 80; had the hidden child counted, the group would be 100 wide and start at
    // 50.
    EXPECT_EQ(a.getFrame().x, 80.0f);
    EXPECT_EQ(hidden.getFrame(), ofRectangle(3, 4, 60, 90));

    Widget box;
    box.setPosition(5, 5);
    // With no children there is nothing to fit, which is reported as false.
    EXPECT_FALSE(box.fitToChildren(false));
    parent.removeAllChildren();
    box.addChild(&a, 0, false);
    box.addChild(&hidden, 0, false);
    EXPECT_TRUE(box.fitToChildren(true));
    // The size reaches from the box's own origin to the far edges of its children, and the
    // position stays. With true only the visible child at (80, 45) counts: 80 + 40 = 120 and 45 +
    // 10 = 55.
    EXPECT_EQ(box.getFrame(), ofRectangle(5, 5, 120, 55));
    EXPECT_TRUE(box.fitToChildren(false));
    // With false the hidden child counts too, and its bottom edge, 4 + 90 = 94, is the lower one.
    EXPECT_EQ(box.getFrame(), ofRectangle(5, 5, 120, 94));
    box.removeAllChildren();
}

TEST(WidgetGeometry, PivotsAndFrames)
{
    Widget widget;
    widget.setFrame(ofRectangle(10, 20, 100, 50));
    // A z of -1 marks a pivot that follows the centre of the frame; setting one with z = 0 fixes
    // it until z = -1 is set again.
    EXPECT_EQ(widget.getPivot(), ofPoint(50, 25, -1));
    EXPECT_EQ(widget.getBounds(), ofRectangle(0, 0, 100, 50));
    widget.setFrame(ofRectangle(10, 20, 40, 60));
    EXPECT_EQ(widget.getPivot(), ofPoint(20, 30, -1));

    widget.setPivot(ofPoint(3, 4, 0));
    widget.setFrame(ofRectangle(0, 0, 10, 10));
    EXPECT_EQ(widget.getPivot(), ofPoint(3, 4, 0));
    // The x and y given with z = -1 are ignored, and the centre (5, 5) is used at once.
    widget.setPivot(ofPoint(0, 0, -1));
    EXPECT_EQ(widget.getPivot(), ofPoint(5, 5, -1));

    // setSize keeps origin and pivot.
    widget.setSize(ofRectangle(99, 99, 30, 30));
    // Only width and height are taken from the argument. The pivot stays at the old centre (5, 5),
    // although the new one would be (15, 15).
    EXPECT_EQ(widget.getFrame(), ofRectangle(0, 0, 30, 30));
    EXPECT_EQ(widget.getPivot(), ofPoint(5, 5, -1));
}

TEST(WidgetGeometry, WorldMatricesAndFrameConversions)
{
    Widget root, a, b, c;
    a.setFrame(ofRectangle(10, 10, 100, 100));
    b.setFrame(ofRectangle(5, 5, 50, 50));
    c.setFrame(ofRectangle(200, 0, 10, 10));
    root.addChild(&a, 0, false);
    a.addChild(&b, 0, false);
    root.addChild(&c, 0, false);
    EXPECT_EQ(b.getWorldMatrix().applyToPoint(ofPoint(1, 1)), ofPoint(16, 16));
    EXPECT_EQ(Widget::commonAncestor(&b, &c), &root);
    // The origin of b is at 10 + 5 = 15 on both axes in root, and c starts at (200, 0), so the
    // result is (15 - 200, 15 - 0).
    EXPECT_EQ(b.convertPointTo(&c, ofPoint(0, 0)), ofPoint(-185, 15));
    EXPECT_EQ(c.convertPointFrom(&b, ofPoint(0, 0)), ofPoint(-185, 15));
    // A null target means world coordinates: 1 + 5 + 10 = 16.
    EXPECT_EQ(b.convertPointTo(nullptr, ofPoint(1, 1)), ofPoint(16, 16));
    Widget stranger;
    EXPECT_EQ(Widget::commonAncestor(&b, &stranger), nullptr);

    a.setScale(2.0f);
    ofPoint local = b.getWorldToLocalMatrix().applyToPoint(b.getWorldMatrix().applyToPoint(ofPoint(3, 7)));
    EXPECT_NEAR(local.x, 3.0f, 1e-4f);
    EXPECT_NEAR(local.y, 7.0f, 1e-4f);
    root.removeAllChildren();
    a.removeAllChildren();
}

TEST(WidgetTouches, RoutingAndCapture)
{
    // Declared before root because the probes write "deleted" into it when they are destroyed.
    std::vector<std::string> log;
    Widget root;
    root.setFrame(ofRectangle(0, 0, 300, 300));
    auto* lower = new ProbeWidget("lower", &log);
    auto* upper = new ProbeWidget("upper", &log);
    lower->setFrame(ofRectangle(100, 100, 100, 100));
    upper->setFrame(ofRectangle(150, 150, 100, 100));
    for (ProbeWidget* w : {lower, upper}) {
        w->takesTouches = true;
        w->setOwnedByParent(true);
        root.addChild(w, 0, false);
    }

    // Edges are outside.
    EXPECT_FALSE(root.touchDown(ofPoint(100, 120)));
    EXPECT_FALSE(root.touchDown(ofPoint(120, 100)));
    EXPECT_TRUE(root.touchDown(ofPoint(101, 101)));
    // The child that accepted the down is remembered, and later moves and the up go to it.
    EXPECT_EQ(root.getCapturedChild(), lower);
    root.touchUp(ofPoint(101, 101));
    EXPECT_TRUE(root.wasTouchUpForwarded());

    // The later child wins where they overlap; a hidden one is skipped.
    log.clear();
    // The point lies in both frames, 100 to 200 and 150 to 250.
    EXPECT_TRUE(root.touchDown(ofPoint(175, 175)));
    EXPECT_EQ(log, (std::vector<std::string>{"upper:down"}));
    root.touchUp(ofPoint(175, 175));
    upper->setVisible(false);
    log.clear();
    EXPECT_TRUE(root.touchDown(ofPoint(175, 175)));
    EXPECT_EQ(log, (std::vector<std::string>{"lower:down"}));

    // Once the capturing child is gone, moves and the up reach nobody.
    root.removeChild(lower);
    // Cleared after the removal, since a probe's destructor logs as well.
    log.clear();
    root.touchMoved(ofPoint(176, 176));
    root.touchUp(ofPoint(176, 176));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(root.wasTouchUpForwarded());

    // Inside, but no child takes it.
    EXPECT_FALSE(root.touchDown(ofPoint(20, 20)));
}

TEST(WidgetTouches, PointsArriveInLocalCoordinates)
{
    struct Recorder : public Widget {
        bool touchDown(const ofPoint& point) override
        {
            ofPoint local;
            if (!hitTest(point, local))
                return false;
            seen = local;
            return true;
        }
        // The point arrives in the parent's coordinates, so the widget has to undo its own matrix,
        // as hitTest does for the down.
        void touchUp(const ofPoint& point) override { seen = getLocalMatrix().inverse().applyToPoint(point); }
        ofPoint seen;
    };
    Widget root;
    root.setFrame(ofRectangle(0, 0, 500, 500));
    Widget middle;
    middle.setFrame(ofRectangle(100, 100, 200, 200));
    middle.setScale(2.0f); // about its centre (200, 200 in root)
    Recorder leaf;
    leaf.setFrame(ofRectangle(50, 50, 100, 100));
    root.addChild(&middle, 0, false);
    middle.addChild(&leaf, 0, false);
    // Root point (200, 200) is middle's centre (100, 100), leaf's (50, 50).
    EXPECT_TRUE(root.touchDown(ofPoint(200, 200)));
    EXPECT_NEAR(leaf.seen.x, 50.0f, 1e-4f);
    EXPECT_NEAR(leaf.seen.y, 50.0f, 1e-4f);
    root.touchUp(ofPoint(220, 200));
    // 20 to the right in root is 10 inside the doubled middle, so leaf sees 50 + 10 = 60.
    EXPECT_NEAR(leaf.seen.x, 60.0f, 1e-4f);

    middle.removeChild(&leaf);
    root.removeChild(&middle);
}

TEST(WidgetTouches, MultiTouchNeedsEveryPointInside)
{
    struct Acceptor : public Widget {
        bool multiTouchDown(const TouchMap& touches) override
        {
            received = touches;
            return true;
        }
        TouchMap received;
    };
    Widget root;
    root.setFrame(ofRectangle(0, 0, 100, 100));
    Acceptor child;
    child.setFrame(ofRectangle(10, 10, 50, 50));
    root.addChild(&child, 0, false);
    // The second point, at x = 120, is outside, and that one point is enough to refuse the whole
    // set.
    EXPECT_FALSE(root.multiTouchDown({{0, ofPoint(20, 20)}, {1, ofPoint(120, 20)}}));
    EXPECT_TRUE(root.multiTouchDown({{0, ofPoint(20, 20)}, {1, ofPoint(30, 40)}}));
    EXPECT_EQ(root.getCapturedChild(), &child);
    // The map is passed on in the parent's coordinates: local to the child this point would be
    // (20, 30).
    EXPECT_EQ(child.received.at(1), ofPoint(30, 40));
    // Lifting one of the two touches is already enough to end the capture.
    root.multiTouchUp({{0, ofPoint(20, 20)}});
    EXPECT_TRUE(root.wasTouchUpForwarded());
    EXPECT_EQ(root.getCapturedChild(), nullptr);
    root.removeChild(&child);
}

TEST(WidgetTouches, TapByCodeHitsTheCentre)
{
    std::vector<std::string> log;
    Widget holder;
    ProbeWidget button("button", &log);
    button.takesTouches = true;
    button.setFrame(ofRectangle(10, 10, 20, 20));
    holder.addChild(&button, 0, false);
    button.performTap();
    // The tap must pass the probe's own hit test, and it sends no move between down and up.
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up"}));
    holder.removeChild(&button);
}

TEST(WidgetTouches, TheWheelActsWhereTheLastTouchWas)
{
    struct Wheel : public Widget {
        bool scrollWheel(const ofPoint& delta) override
        {
            received = delta.y;
            return true;
        }
        float received = 0.0f;
    };
    UiEnvironment env;
    Widget root;
    root.setFrame(ofRectangle(0, 0, 200, 200));
    Widget panel;
    panel.setFrame(ofRectangle(100, 100, 50, 50));
    Wheel wheel;
    wheel.setFrame(ofRectangle(0, 0, 50, 50));
    root.addChild(&panel, 0, false);
    panel.addChild(&wheel, 0, false);

    // scrollWheel gets only a delta, so the place comes from the application's last touch
    // position. (20, 20) is outside the panel, which starts at (100, 100).
    env.application().touchMoved(ofPoint(20, 20));
    EXPECT_FALSE(panel.scrollWheel(ofPoint(0.0f, 2.5f)));
    env.application().touchMoved(ofPoint(120, 130));
    // (120, 130) is (20, 30) within the panel, so the wheel event travels from root through panel
    // to the child.
    EXPECT_TRUE(root.scrollWheel(ofPoint(0.0f, 2.5f)));
    EXPECT_EQ(wheel.received, 2.5f);
    panel.removeChild(&wheel);
    root.removeChild(&panel);
}
