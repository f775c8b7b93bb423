/*
 * Renders small widget trees and checks the drawing operations that come out: their order, tints,
 * transforms, blending and clips, and how pictures are cut and placed. The fixture brings the
 * shared drawing state and the screen scaler to a known start before a test and resets them
 * afterwards. A test builds its tree, calls render() and reads the recorder back, through drawn()
 * for the filled rectangles or ofKind() for one kind of operation. Indexes and counts run from the
 * last clear(), so a test with several phases clears the recorder between them.
 */
#include "UiTestSupport.h"

#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "support/DrawRecorder.h"
#include "ui/JImage.h"
#include "ui/JImageScale9.h"
#include "ui/RectWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Kind = DrawRecorder::Kind;

// A picture of a given size in design units, drawn under its name.
class NamedImage : public ScalingImage {
public:
    // The name given here is what the recorder reports as the text of an image operation, so a
    // test can tell pictures apart by it; the cache key may differ.
    NamedImage(const std::string& name, float width, float height) : width_(width), height_(height)
    {
        fileName = name;
    }
    float getWidth() override { return width_; }
    float getHeight() override { return height_; }
    // Nothing to rebuild: the picture has no pixels.
    void reload() override {}

private:
    float width_;
    float height_;
};

// Builds a coloured rectangle on the heap and hands it to the parent, which deletes it. The
// returned pointer is for further setup and must not be deleted by the test. Siblings with equal z
// keep the order of these calls.
RectWidget* rect(Widget& parent, const char* name, const ofRectangle& frame, uint32_t color, int z)
{
    auto* widget = new RectWidget(name);
    widget->setFrame(frame);
    widget->setColor(color);
    widget->setOwnedByParent(true);
    parent.addChild(widget, z, true);
    return widget;
}

// Each test starts from a clean drawing state, design and window 1024 x 768.
class WidgetRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        ofResetDrawingState();
        ScreenScaler::instance().reset();
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        // Alpha blending is the outer mode that the additive test expects to find again after its
        // nested widgets.
        ofEnableAlphaBlending();
        // Comes last, so that nothing recorded during the setup counts in a test.
        recorder.clear();
    }
    void TearDown() override
    {
        // The scaler is a single shared instance; a window size changed by a test would otherwise
        // reach the next one.
        ScreenScaler::instance().reset();
        ofResetDrawingState();
    }

    DrawRecorder recorder;
};

} // namespace

TEST_F(WidgetRender, ZOrderTintsAndTransforms)
{
    Widget root;
    root.setFrame(ofRectangle(0, 0, 1024, 768));
    rect(root, "a", ofRectangle(0, 0, 10, 10), 0xFFFF0000u, 100);
    rect(root, "b", ofRectangle(10, 0, 10, 10), 0xFF00FF00u, 99);
    // Shares z 100 with "a" and was added later, so it must be drawn after it.
    rect(root, "c", ofRectangle(20, 0, 10, 10), 0xFF0000FFu, 100);
    Widget* hidden = rect(root, "hidden", ofRectangle(0, 0, 5, 5), 0xFFFFFFFFu, 200);
    hidden->setVisible(false);
    // Visible itself, but below a hidden parent: it must not be drawn either, which leaves three
    // rectangles out of five.
    rect(*hidden, "under_hidden", ofRectangle(0, 0, 5, 5), 0xFFFFFFFFu, 0);
    root.render();

    auto drawn = recorder.drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].world, ofRectangle(10, 0, 10, 10)); // the z-99 child first
    EXPECT_FLOAT_EQ(drawn[0].color[1], 1.0f);
    EXPECT_FLOAT_EQ(drawn[0].color[0], 0.0f);
    EXPECT_EQ(drawn[1].world, ofRectangle(0, 0, 10, 10));
    EXPECT_EQ(drawn[2].world, ofRectangle(20, 0, 10, 10));

    // Parent and child at alpha 0x80: the tints multiply to a quarter.
    recorder.clear();
    Widget faded;
    faded.setColor(0x80FFFFFFu);
    rect(faded, "child", ofRectangle(0, 0, 10, 10), 0x80FFFFFFu, 0);
    faded.render();
    drawn = recorder.drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // 0x80 is 128, and 128/255 squared is about 0.252, which times 255 gives 64.25; the tolerance
    // of 1 leaves room for rounding to bytes.
    EXPECT_NEAR(drawn[0].color[3] * 255.0f, 64.0f, 1.0f);
    // Tints and matrices are pushed around a widget's drawing; an unequal count would let one
    // widget's state leak into the next.
    EXPECT_EQ(recorder.ofKind(Kind::PushTint).size(), recorder.ofKind(Kind::PopTint).size());
    EXPECT_EQ(recorder.ofKind(Kind::PushMatrix).size(), recorder.ofKind(Kind::PopMatrix).size());

    // Scale and rotation about the automatic pivot, below a moved parent.
    recorder.clear();
    Widget moved;
    moved.setFrame(ofRectangle(100, 50, 200, 200));
    RectWidget* turned = rect(moved, "turned", ofRectangle(10, 10, 40, 20), 0xFFFFFFFFu, 0);
    // The pivot is never set, so scale and rotation have to keep the rectangle's centre where it
    // was.
    turned->setScale(2.0f);
    turned->setRotation(Angle::fromDegrees(90));
    moved.render();
    drawn = recorder.drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // Centre at 100 + 30, 50 + 20; 80 x 40 turned to 40 x 80.
    EXPECT_NEAR(drawn[0].world.x, 110.0f, 1e-3f);
    // Half the turned height is 40, so the top edge is 70 - 40 = 30; likewise the left edge is 130
    // - 20 = 110.
    EXPECT_NEAR(drawn[0].world.y, 30.0f, 1e-3f);
    EXPECT_NEAR(drawn[0].world.width, 40.0f, 1e-3f);
    EXPECT_NEAR(drawn[0].world.height, 80.0f, 1e-3f);
}

TEST_F(WidgetRender, NestedAdditiveBlendingRestoresTheOuterBlending)
{
    Widget root;
    Widget* outer = rect(root, "outer", ofRectangle(0, 0, 100, 100), 0xFFFFFFFFu, 0);
    outer->setAdditiveBlending(true);
    Widget* inner = rect(*outer, "inner", ofRectangle(0, 0, 10, 10), 0xFFFFFFFFu, 0);
    inner->setAdditiveBlending(true);
    // Drawn after "inner" has ended but still inside "outer". It shows whether the end of "inner"
    // restores the mode it found or drops straight back to alpha.
    rect(*outer, "later", ofRectangle(20, 0, 10, 10), 0xFFFFFFFFu, 1);
    rect(root, "after", ofRectangle(40, 0, 10, 10), 0xFFFFFFFFu, 1);
    root.render();

    auto drawn = recorder.drawn();
    // A parent draws before its children and finishes them before its next sibling, hence outer,
    // inner, later, after.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].blend, OF_BLENDMODE_ADD); // outer
    EXPECT_EQ(drawn[1].blend, OF_BLENDMODE_ADD); // inner
    EXPECT_EQ(drawn[2].blend, OF_BLENDMODE_ADD); // later: still additive after inner ended
    EXPECT_EQ(drawn[3].blend, OF_BLENDMODE_ALPHA);
    EXPECT_EQ(ofGetBlendMode(), OF_BLENDMODE_ALPHA);
}

TEST_F(WidgetRender, NestedClipsOnlyNarrowAndEndRestores)
{
    Widget root;
    Widget* parent = rect(root, "parent", ofRectangle(100, 100, 200, 200), 0xFFFFFFFFu, 0);
    parent->setClipMode(Widget::kClipBounds);
    // The frame is relative to the parent, so in world coordinates it spans 150 to 450 on both
    // axes and reaches past the parent's edge at 300.
    Widget* child = rect(*parent, "child", ofRectangle(50, 50, 300, 300), 0xFFFFFFFFu, 0);
    child->setClipMode(Widget::kClipBounds);
    Widget* free = rect(*child, "free", ofRectangle(0, 0, 10, 10), 0xFFFFFFFFu, 0);
    free->setClipMode(Widget::kClipOff);
    rect(*child, "after_free", ofRectangle(0, 0, 10, 10), 0xFFFFFFFFu, 1);
    root.render();

    auto clips = recorder.ofKind(Kind::EnableClip);
    // Two for three widgets with a clip mode: switching the clip off for "free" is not recorded as
    // an enable.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].rect, ofRectangle(100, 100, 200, 200));
    const DrawRecorder::Op& inner = clips[1];
    // The overlap of 100..300 and 150..450 is 150..300, so 150 x 150 remains.
    EXPECT_EQ(inner.rect, ofRectangle(150, 150, 150, 150));
    // In GL rows from the bottom.
    EXPECT_EQ(inner.screenHeight - (inner.rect.y + inner.rect.height), 468.0f);

    auto drawn = recorder.drawn();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_TRUE(drawn[0].clipped);
    EXPECT_EQ(drawn[0].clip, ofRectangle(100, 100, 200, 200));
    EXPECT_EQ(drawn[1].clip, ofRectangle(150, 150, 150, 150));
    EXPECT_FALSE(drawn[2].clipped); // clip mode 1 draws outside both
    EXPECT_TRUE(drawn[3].clipped);  // its end restored the child's clip
    EXPECT_EQ(drawn[3].clip, ofRectangle(150, 150, 150, 150));
    auto pops = recorder.ofKind(Kind::PopClip);
    // "free" pops as well, although it enabled nothing, because it has to bring back the clip it
    // suspended.
    ASSERT_EQ(pops.size(), 3u);
    EXPECT_FALSE(pops.back().active);
    ofRectangle active;
    EXPECT_FALSE(ofGetClipRect(active));

    // Clip mode 3 and 4: the own rectangle in world coordinates, the design screen.
    recorder.clear();
    Widget moved;
    moved.setFrame(ofRectangle(10, 20, 100, 100));
    moved.setClipMode(Widget::kClipRect);
    moved.setClipRect(ofRectangle(5, 5, 10, 10));
    // The 1 x 1 frame plays no part in the clip: the screen mode takes the design screen instead.
    Widget* screen = rect(moved, "screen", ofRectangle(0, 0, 1, 1), 0xFFFFFFFFu, 0);
    screen->setClipMode(Widget::kClipScreen);
    moved.render();
    clips = recorder.ofKind(Kind::EnableClip);
    ASSERT_EQ(clips.size(), 2u);
    // The clip rectangle is relative to the widget: 10 + 5 and 20 + 5 give the corner 15, 25.
    EXPECT_EQ(clips[0].rect, ofRectangle(15, 25, 10, 10));
    EXPECT_EQ(clips[1].rect, ofRectangle(15, 25, 10, 10)); // the screen, cut by the active clip
}

TEST_F(WidgetRender, ClipsFollowTheLetterbox)
{
    // The design is fitted by the smaller ratio, 640/768 = 0.8333 against 1136/1024 = 1.109, which
    // leaves bars at the left and right.
    ScreenScaler::instance().setWindowSize(1136, 640);
    Widget root;
    root.setClipMode(Widget::kClipScreen);
    root.render();
    auto clips = recorder.ofKind(Kind::EnableClip);
    ASSERT_EQ(clips.size(), 1u);
    // The picture is 1024 x 0.8333 = 853.33 wide, so a bar is 141.33; the expected offset is the
    // whole number 141, while the width keeps its fraction.
    EXPECT_NEAR(clips[0].rect.x, 141.0f, 1e-3f);
    EXPECT_NEAR(clips[0].rect.width, 853.33f, 1e-2f);
    EXPECT_EQ(clips[0].screenHeight, 640.0f);
}

TEST_F(WidgetRender, ImagesStretchFitFillFlipAndSlice)
{
    UiEnvironment env;
    // Set again now that the environment exists, so the expected numbers do not depend on what its
    // construction does to the scaler.
    ScreenScaler::instance().setDesignSize(1024, 768);
    ScreenScaler::instance().setWindowSize(1024, 768);
    ImageManager& cache = *env.application().getImageManager();
    // The cache is filled before the XML is loaded and the tree appears, so the names used there
    // find these pictures. It takes over the image through the unique_ptr.
    cache.addImage("test/pic.png", std::make_unique<NamedImage>("pic", 200, 100));
    cache.addImage("test/wide.png", std::make_unique<NamedImage>("wide", 200, 100));
    cache.addImage("frame.png", std::make_unique<NamedImage>("frame", 30, 30));
    Widget root;
    root.loadXmlFile("test/images.xml");
    root.willAppear();
    recorder.clear();
    // This order fixes the indexes below: one picture each for the first four names, then nine for
    // the panel, 13 in all.
    for (const char* name : {"fit", "fill", "lower", "rect", "panel"})
        root.findChild(name, false)->render();

    auto images = recorder.ofKind(Kind::Image);
    ASSERT_EQ(images.size(), 13u);
    EXPECT_EQ(images[0].text, "wide");
    EXPECT_EQ(images[0].rect, ofRectangle(0, 25, 100, 50));       // fit, mirrored in place
    // Mirroring is done in the source: it starts at the right edge, 200, and runs back with width
    // -200, while the target stays put.
    EXPECT_EQ(images[0].source, ofRectangle(200, 0, -200, 100));
    // Filling a 100 x 100 box takes the larger ratio, 100/100 = 1, so 200 x 100 is centred and
    // sticks out by 50 on both sides. Fitting takes 0.5 and leaves 25 above and below.
    EXPECT_EQ(images[1].rect, ofRectangle(-50, 0, 200, 100));     // fill
    EXPECT_EQ(images[2].rect, ofRectangle(0, 0, 100, 100));       // "aspectfit" stretches
    EXPECT_EQ(images[3].rect, ofRectangle(0, 0, 64, 32));         // tex_rect
    EXPECT_EQ(images[3].source, ofRectangle(0, 0, 64, 32));
    // The nine-slice panel: 100 x 40 from a 30 x 30 source.
    EXPECT_EQ(images[4].rect, ofRectangle(0, 0, 10, 10));
    EXPECT_EQ(images[4].source, ofRectangle(0, 0, 10, 10));
    EXPECT_EQ(images[5].rect, ofRectangle(10, 0, 80, 10));
    // Pieces come row by row, so the fifth one, index 8, is the centre. With 10-unit corners it
    // gets 100 - 20 = 80 by 40 - 20 = 20.
    EXPECT_EQ(images[8].rect, ofRectangle(10, 10, 80, 20));
    EXPECT_EQ(images[8].source, ofRectangle(10, 10, 10, 10));
    EXPECT_EQ(images[12].rect, ofRectangle(90, 30, 10, 10));
    // White through the tint before each picture.
    auto colors = recorder.ofKind(Kind::Color);
    ASSERT_FALSE(colors.empty());
    EXPECT_FLOAT_EQ(colors.back().values[3], 1.0f);

    // Too narrow for two corners: one stretched piece.
    recorder.clear();
    Widget* panel = root.findChild("panel", false);
    // Two corners need 10 + 10 = 20 units, more than the width of 15. The whole 30 x 30 source is
    // then drawn once.
    panel->setFrame(ofRectangle(0, 0, 15, 40));
    panel->render();
    images = recorder.ofKind(Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect, ofRectangle(0, 0, 15, 40));
    EXPECT_EQ(images[0].source, ofRectangle(0, 0, 30, 30));
    // Ends the appearance begun by willAppear() while the environment and its image cache still
    // exist.
    root.willDisappear();
    root.didDisappear();
}

TEST_F(WidgetRender, SteadyFramesLeaveTheStacksBalanced)
{
    Widget root;
    for (int i = 0; i < 5; ++i) {
        Widget* box = rect(root, "box", ofRectangle(i * 10.0f, 0, 10, 10), 0xFF808080u, i);
        // Boxes 0, 2 and 4 clip to their bounds and 1 and 3 switch clipping off, so both ways of
        // entering and leaving a clip alternate.
        box->setClipMode(i % 2 == 0 ? Widget::kClipBounds : Widget::kClipOff);
    }
    root.render();
    size_t first = recorder.size();
    recorder.clear();
    root.render();
    // A second frame of an unchanged tree must record as many operations as the first; a state
    // left over from the first frame could change that number.
    EXPECT_EQ(recorder.size(), first);
    ofRectangle active;
    EXPECT_FALSE(ofGetClipRect(active));
}
