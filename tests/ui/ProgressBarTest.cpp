/*
 * Tests a value held inside a range and the two widgets that show it: a straight bar that cuts a
 * fill and a background image, and a radial one built from triangles around a centre. The straight
 * bar comes from a layout: load puts it under root, willAppear cuts its parts, and named events
 * then change it until willDisappear. The radial bar gets its vertex buffer from the process-wide
 * device, so a test installs its own device before building the widget. One such device records
 * triangles for counting; the other hands out a real GL buffer, and the test reads pixels back.
 */
#include "CounterTestSupport.h"

#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "graphics/OGLVertexBuffer.h"
#include "graphics/ScalingImage.h"
#include "graphics/VertexBuffer.h"
#include "graphics/ofGraphics.h"
#include "platform/host/PngImage.h"
#include "support/GlSuite.h"
#include "resources/ImageManager.h"
#include "support/SizedImage.h"
#include "ui/JImage.h"
#include "ui/ProgressBarWidget.h"
#include "ui/RadialProgressBarWidget.h"
#include "graphics/ScreenScaler.h"
#include "ui/WidgetDump.h"

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>

namespace {

// ---------------------------------------------------------------- the value class

class CountingBar : public ProgressBar {
public:
    // Counts notifications, which lets the table tell a clamped set that changed the value from
    // one that changed nothing.
    int changes = 0;

protected:
    void onValueChanged() override { ++changes; }
};

TEST(ProgressBar, KeepsTheValueInsideOrderedBounds)
{
    // The last column is the number of notifications the action may cause. Setting max to -5 drags
    // both min and the value to -5, yet counts once. The last row counts two: 0 to 0.8, then 0.8
    // to 0.5 when the new max cuts it.
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // stays a simple aggregate.
        void (*act)(ProgressBar&);
        double min, max, value;
        int changes;
    } cases[] = {
        {"value above max", [](ProgressBar& b) { b.setValue(2); }, 0, 1, 1, 1},
        {"value below min", [](ProgressBar& b) { b.setValue(-1); }, 0, 1, 0, 1},
        {"same value", [](ProgressBar& b) { b.setValue(0); }, 0, 1, 0, 0},
        {"max below min", [](ProgressBar& b) { b.setMax(-5); }, -5, -5, -5, 1},
        {"min above max", [](ProgressBar& b) { b.setMin(3); }, 3, 3, 3, 1},
        {"same max", [](ProgressBar& b) { b.setMax(1); }, 0, 1, 0, 0},
        {"max clamps value", [](ProgressBar& b) { b.setValue(0.8); b.setMax(0.5); }, 0, 0.5, 0.5, 2},
    };
    for (const Case& c : cases) {
        // A new bar for each row, because the expected numbers start from the defaults: range 0 to
        // 1, value 0. A shared bar would carry over the bounds and the count of the row before.
        CountingBar bar;
        c.act(bar);
        EXPECT_EQ(bar.getMin(), c.min) << c.what;
        EXPECT_EQ(bar.getMax(), c.max) << c.what;
        EXPECT_EQ(bar.getValue(), c.value) << c.what;
        EXPECT_EQ(bar.changes, c.changes) << c.what;
    }
    CountingBar bar;
    bar.setMax(4);
    bar.setValue(1);
    // 1 in the range 0 to 4 is a quarter.
    EXPECT_DOUBLE_EQ(bar.getFilledShare(), 0.25);
    // Raising min to 4 lifts the value from 1 to 4 and leaves the range 4 to 4, where dividing by
    // the width would be 0 / 0.
    bar.setMin(4);
    EXPECT_EQ(bar.getFilledShare(), 0.0); // an empty range fills nothing
}

// ---------------------------------------------------------------- the bar

class BarTest : public ::testing::Test {
protected:
    // The images are as large as the widgets, 200 by 20, so crop rectangles and frames come out in
    // the same numbers. The cache keys have no leading slash, while the image paths in the layout
    // do.
    BarTest()
    {
        ImageManager& cache = *counters.env.application().getImageManager();
        cache.addImage("bars/bkg.png", std::make_unique<SizedImage>(200, 20));
        cache.addImage("bars/fill.png", std::make_unique<SizedImage>(200, 20));
    }
    // Adds the bar to root and returns it before any appearance, so the caller still has to call
    // root.willAppear() to have the parts cut. A test that loads twice empties root first;
    // otherwise the names could find the earlier widgets. The bar sits at x = 10 while the parts
    // are expected from x = 0: their frames are relative to the bar.
    ProgressBarWidget& load(const std::string& properties, const std::string& children = kChildren)
    {
        counters.load(root, "<Widget><ProgressBarWidget name=\"pb\" event=\"e_bar\" x=\"10\" width=\"200\" "
                            "height=\"20\"><Properties>" +
                                properties + "</Properties>" + children + "</ProgressBarWidget></Widget>");
        return *dynamic_cast<ProgressBarWidget*>(root.findChild("pb", false));
    }
    JImage& part(const char* name) { return *dynamic_cast<JImage*>(root.findChild(name, true)); }
    void send(const std::string& json)
    {
        // The event carries the address of this local, so it has to be handled before
        // sendNamedEvent returns. The tests rely on that too when they check the bar right after
        // sending.
        Json record(json);
        sendNamedEvent("e_bar", EventValue(), EventValue(&record));
    }

    // Static, because a default argument of load cannot use a member of the object.
    static inline const std::string kChildren =
        "<Image name=\"bkg\" image=\"/bars/bkg.png\" width=\"200\" height=\"20\"/>"
        "<Image name=\"bar\" image=\"/bars/fill.png\" width=\"200\" height=\"20\"/>";
    // Declared before root, so root and its widgets are destroyed first, while the environment
    // still stands.
    CounterEnvironment counters;
    Widget root;
};

TEST_F(BarTest, CutsBothPartsAlongTheDirection)
{
    // At 0.25 the fill takes a quarter of the length and the background the rest. For "W" that is
    // 200 × 0.25 = 50 pixels at the right end, x = 150, so the fill grows leftwards. For "N" it is
    // 20 × 0.25 = 5 pixels at the bottom, y = 15, so it grows upwards. Source and frame are equal,
    // which means the picture is cut and not squeezed.
    struct Case {
        const char* dir;
        ofRectangle barSource, barFrame, bkgSource, bkgFrame;
    } cases[] = {
        {"W", {150, 0, 50, 20}, {150, 0, 50, 20}, {0, 0, 150, 20}, {0, 0, 150, 20}},
        {"E", {0, 0, 50, 20}, {0, 0, 50, 20}, {50, 0, 150, 20}, {50, 0, 150, 20}},
        {"N", {0, 15, 200, 5}, {0, 15, 200, 5}, {0, 0, 200, 15}, {0, 0, 200, 15}},
        {"south", {0, 0, 200, 5}, {0, 0, 200, 5}, {0, 5, 200, 15}, {0, 5, 200, 15}},
    };
    for (const Case& c : cases) {
        root.removeAllChildren();
        ProgressBarWidget& bar = load(std::string("<Property key=\"dir\">") + c.dir +
                                      "</Property><Property key=\"val\">0.25</Property>");
        root.willAppear();
        EXPECT_EQ(bar.getValue(), 0.25) << c.dir;
        EXPECT_EQ(part("bar").getImageRegion().getRect(), c.barSource) << c.dir;
        EXPECT_EQ(part("bar").getFrame(), c.barFrame) << c.dir;
        EXPECT_EQ(part("bkg").getImageRegion().getRect(), c.bkgSource) << c.dir;
        EXPECT_EQ(part("bkg").getFrame(), c.bkgFrame) << c.dir;
        EXPECT_NE(part("bar").getImage(), nullptr);
        // Ends this appearance before the next pass removes the widgets and loads a new bar for
        // the same event name.
        root.willDisappear();
        root.didDisappear();
    }
}

// The codes run clockwise from the top: 0 north, 1 east, 2 south, 3 west. East doubles as the
// default, so an unknown letter, a digit and an empty text give 1. Upper and lower case count
// alike, and "nope" is north because nothing after the n is read.
TEST(ProgressBarWidget, OnlyTheFirstLetterOfTheDirectionCounts)
{
    struct Case {
        const char* text;
        int direction;
    } cases[] = {{"north", 0}, {"N", 0}, {"nope", 0}, {"S", 2}, {"s", 2}, {"W", 3}, {"west", 3},
                 {"E", 1}, {"x", 1}, {"", 1}, {"9", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ProgressBarWidget::parseDirection(c.text), c.direction) << c.text;
}

TEST_F(BarTest, EventsSetBoundsAndValue)
{
    ProgressBarWidget& bar = load("<Property key=\"val\">0.25</Property>");
    root.willAppear();
    send("{\"val\":0.5}");
    EXPECT_EQ(bar.getValue(), 0.5);
    EXPECT_EQ(bar.getMin(), 0.0);
    EXPECT_EQ(bar.getMax(), 1.0);
    // Half of the 200 pixels, so the event has cut the parts again and not just stored the number.
    EXPECT_EQ(part("bar").getFrame().width, 100);

    // Other data, other names and members that are not numbers change nothing.
    sendNamedEvent("e_bar", EventValue(), EventValue(int64_t{1}));
    sendNamedEvent("e_bar");
    send("{\"val\":\"1\",\"min\":null}");
    Json other("{\"val\":1}");
    sendNamedEvent("e_other", EventValue(), EventValue(&other));
    EXPECT_EQ(bar.getValue(), 0.5);

    // The order of the bounds shows here. With max first, 3 is set and then min 5 lifts max and
    // value to 5. With min first, the later max of 3 would pull everything down to 3.
    send("{\"min\":5,\"max\":3}");
    EXPECT_EQ(bar.getMin(), 5.0);
    EXPECT_EQ(bar.getMax(), 5.0);
    EXPECT_EQ(bar.getValue(), 5.0);
    // The range 5 to 5 is empty, so its share is 0 even though the value equals max, and the
    // background gets the full width back.
    EXPECT_EQ(part("bar").getFrame().width, 0);
    EXPECT_EQ(part("bkg").getFrame().width, 200);

    std::string line;
    bar.describe(line);
    EXPECT_EQ(line, " value=5 range=5,5");

    root.willDisappear();
    send("{\"min\":0,\"max\":1,\"val\":1}");
    EXPECT_EQ(bar.getValue(), 5.0); // not listening once the screen leaves
}

TEST_F(BarTest, SetsItselfUpOnceAndResetsItsCrops)
{
    ProgressBarWidget& bar = load("<Property key=\"dir\">W</Property><Property key=\"val\">0.5</Property>");
    // The property is absent until the first appearance, which writes "0" to mark the setup as
    // done.
    EXPECT_EQ(bar.getString("needInit", "none"), "none");
    root.willAppear();
    EXPECT_EQ(bar.getString("needInit"), "0");
    EXPECT_EQ(part("bar").getFrame(), ofRectangle(100, 0, 100, 20));
    bar.resetCrops();
    for (const char* name : {"bar", "bkg"}) {
        EXPECT_EQ(part(name).getFrame(), ofRectangle(0, 0, 200, 20)) << name;
        EXPECT_EQ(part(name).getImageRegion().getRect(), ofRectangle(0, 0, 200, 20)) << name;
    }
    // The next appearance cuts again from the saved parts, with the value it has.
    bar.setValue(0.25);
    root.willDisappear();
    root.didDisappear();
    root.willAppear();
    // A second setup would read the "val" property again and bring back 0.5.
    EXPECT_EQ(bar.getValue(), 0.25);
    EXPECT_EQ(part("bar").getFrame(), ofRectangle(150, 0, 50, 20));
    EXPECT_EQ(part("bar").getImageRegion().getRect(), ofRectangle(150, 0, 50, 20));
}

TEST_F(BarTest, MissingOrForeignPartsAreLeftAlone)
{
    // Neither part is usable: the fill is looked up as "fill", which no child is called, and "bkg"
    // is a plain widget and not an image. The bar must still take values.
    ProgressBarWidget& bar = load("<Property key=\"bar\">fill</Property>",
                                  "<Widget name=\"bkg\" width=\"200\" height=\"20\"/>");
    root.willAppear();
    send("{\"val\":0.1}");
    // Compared in float, so the check holds even if 0.1 passed through single precision on its way
    // from the text.
    EXPECT_FLOAT_EQ(static_cast<float>(bar.getValue()), 0.1f);
    EXPECT_EQ(root.findChild("bkg", true)->getFrame(), ofRectangle(0, 0, 200, 20));
    bar.resetCrops();
    // A part removed after the setup is forgotten, not cut.
    root.removeAllChildren();
    ProgressBarWidget& second = load("");
    root.willAppear();
    second.removeChild(&part("bar"));
    send("{\"val\":0.3}");
    EXPECT_FLOAT_EQ(static_cast<float>(second.getValue()), 0.3f);
    // The background is still cut without its partner: 200 × (1 - 0.3) = 140.
    EXPECT_EQ(part("bkg").getFrame().width, 140);
}

// ---------------------------------------------------------------- the radial bar

// A vertex buffer that keeps the triangles and flushes when full, like the GL one.
class RecordingBuffer : public VertexBuffer {
public:
    // Room for the 360 triangles of a full circle, the largest drawing between two clears.
    explicit RecordingBuffer(unsigned capacity) : capacity(capacity) { triangles.reserve(400); }
    void addTriangle(const BatchTriangle& triangle) override
    {
        // The capacity counts vertices, three to a triangle. With 361, the 120th triangle ends at
        // 360 and fits; the 121st would need 363, so the queue is flushed first and a batch holds
        // at most 120.
        if ((queued + 1) * 3 > capacity)
            flush();
        triangles.push_back(triangle);
        ++queued;
    }
    void addQuad(const BatchQuad&) override {}
    void flush() override
    {
        // Flushing an empty queue records no batch, so the list holds no zeros.
        if (queued > 0)
            batches.push_back(queued);
        queued = 0;
    }
    // Leaves queued alone; it is 0 already when the drawing before it ended with a flush.
    void clear()
    {
        triangles.clear();
        batches.clear();
    }
    unsigned capacity;
    unsigned queued = 0;
    std::vector<BatchTriangle> triangles;
    std::vector<unsigned> batches;
};

// Keeps a second pointer to the buffer it hands out, so the test can look inside. It does not
// delete the buffer.
class BufferDevice : public NullDevice {
public:
    VertexBuffer* createVertexBuffer(unsigned capacity) override
    {
        last = new RecordingBuffer(capacity);
        return last;
    }
    RecordingBuffer* last = nullptr;
};

class RadialTest : public ::testing::Test {
protected:
    RadialTest()
    {
        // The process-wide device owns it from here on.
        Device::setInstance(&device);
        // Built after the device is installed, since the widget takes its buffer from there.
        radial = std::make_unique<RadialProgressBarWidget>();
        radial->setFrame(ofRectangle(0, 0, 100, 100));
        radial->setImage(&picture);
        // A scale other than 1 makes a forgotten scaling visible: the 100 by 100 frame becomes 200
        // by 200 pixels.
        ScreenScaler::instance().setPixelScale(2.0f);
    }

    CounterEnvironment counters;
    // The order of the members matters: radial is last and so goes first, before the picture it
    // points to.
    BufferDevice& device = *new BufferDevice;
    SizedImage picture{100, 100};
    std::unique_ptr<RadialProgressBarWidget> radial;
};

TEST_F(RadialTest, DrawsOneTriangleperWholeDegreeClockwiseFromTheTop)
{
    ASSERT_NE(device.last, nullptr);
    RecordingBuffer& buffer = *device.last;
    EXPECT_EQ(buffer.capacity, 361u);

    // Half of 360 degrees, hence 180 triangles.
    radial->setValue(0.5);
    radial->draw();
    ASSERT_EQ(buffer.triangles.size(), 180u);
    const BatchTriangle& first = buffer.triangles.front();
    EXPECT_EQ(first.texture, &picture);
    EXPECT_NEAR(first.vertices[0].x, 100, 1e-3); // the centre, pixel-scaled
    EXPECT_NEAR(first.vertices[0].y, 100, 1e-3);
    EXPECT_NEAR(first.vertices[1].x, 100, 1e-3); // the top centre
    EXPECT_NEAR(first.vertices[1].y, 0, 1e-3);
    EXPECT_GT(first.vertices[2].x, 100);         // then to the right
    // Texture coordinates are scaled like positions: the top centre of the picture, (50, 0),
    // becomes (100, 0).
    EXPECT_NEAR(first.vertices[1].u, 100, 1e-3);
    EXPECT_NEAR(first.vertices[1].v, 0, 1e-3);
    EXPECT_EQ(first.vertices[2].a, 0xFF);
    const BatchTriangle& last = buffer.triangles.back();
    EXPECT_NEAR(last.vertices[2].x, 100, 1e-3); // the bottom centre
    EXPECT_NEAR(last.vertices[2].y, 200, 1e-3);
    // Triangle 90 starts at 90 degrees, where the rim reaches x = 100 + 100 = 200.
    EXPECT_GT(buffer.triangles[90].vertices[1].x, 190); // through the right side

    // Parts of a degree are dropped: 1/720 of the circle is half a degree and draws nothing. A
    // value of 1 in 0 to 4 is a quarter, so 90 triangles.
    struct Case {
        double min, max, value;
        size_t triangles;
    } cases[] = {{0, 1, 1.0 / 720, 0}, {0, 1, 1, 360}, {0, 1, 0, 0}, {2, 2, 2, 0}, {0, 4, 1, 90}};
    for (const Case& c : cases) {
        buffer.clear();
        radial->setMax(c.max);
        radial->setMin(c.min);
        // Set after the bounds because it is clamped to those in force. Set earlier, the 1 of the
        // last row would be held at 2 by the range of the row before.
        radial->setValue(c.value);
        radial->draw();
        EXPECT_EQ(buffer.triangles.size(), c.triangles) << c.value;
        // The empty case is split off because max_element on an empty list returns the end, which
        // must not be read.
        EXPECT_LE(buffer.batches.empty() ? 0u : *std::max_element(buffer.batches.begin(), buffer.batches.end()),
                  120u);
        EXPECT_EQ(buffer.queued, 0u); // flushed at the end
    }
    std::string line;
    radial->describe(line);
    EXPECT_NE(line.find(" value=1 range=0,4"), std::string::npos) << line;
}

// Has no values to compare; it passes when both draw and willAppear get through without a buffer.
TEST(RadialProgressBarWidget, WithoutABufferNothingIsDrawn)
{
    UiEnvironment env; // its device gives no vertex buffer
    RadialProgressBarWidget radial;
    radial.setFrame(ofRectangle(0, 0, 10, 10));
    radial.setValue(1);
    radial.draw();
    radial.willAppear();
    SUCCEED();
}

} // namespace

// ---------------------------------------------------------------- the radial bar on GL

class GlBufferDevice : public NullDevice {
public:
    VertexBuffer* createVertexBuffer(unsigned capacity) override { return new OGLVertexBuffer(capacity); }
};

class RadialGl : public GlSuite<64, 64> {};

// Allocations made while it lives are not reported as leaks.
struct LeakCheckPause {
#if defined(__SANITIZE_ADDRESS__)
    // Constructor and destructor pair the two calls, so the leak check comes back however the
    // scope is left. Without the address sanitizer the struct is empty and does nothing.
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#endif
};

TEST_F(RadialGl, HalfAWhiteDiscFillsTheRightSide)
{
    ASSERT_TRUE(gl->ok()) << gl->error();
    UiEnvironment env;
    // Installed after UiEnvironment, whose own device gives no vertex buffer, and before the
    // widget asks for one.
    Device::setInstance(new GlBufferDevice);
    ScreenScaler::instance().setPixelScale(1.0f);

    // A white disc on transparency, 32 pixels across.
    std::vector<uint8_t> rgba(32 * 32 * 4, 0);
    // 15.5 is the middle of pixels 0 to 31. Inside the disc all four channels become 255, alpha
    // included; the corners stay 0.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (std::hypot(x - 15.5, y - 15.5) <= 16.0)
                std::fill_n(rgba.begin() + (y * 32 + x) * 4, 4, uint8_t{255});
    std::string png;
    ASSERT_TRUE(PngImage::encode(32, 32, 4, rgba, png));
    ScalingImage disc;
    ASSERT_EQ(disc.loadImage("disc", png, false), OF_IMAGE_LOADED);

    RadialProgressBarWidget radial;
    radial.setFrame(ofRectangle(0, 0, 64, 64));
    radial.setImage(&disc);
    radial.setValue(0.5);
    ofResetDrawingState();
    gl->beginFrame();
    {
        // Mesa keeps thread-local memory from the first draw of this texture
        // and array state; the leak check must not count the driver's.
        LeakCheckPause pause;
        radial.render();
    }
    unsigned char right[4];
    unsigned char left[4];
    // The centre is at x = 32, and both samples lie 12 pixels from it, well inside the disc's
    // radius of 16. The left one is therefore empty because of the value 0.5 and not because it
    // misses the disc.
    gl->pixel(44, 32, right);
    gl->pixel(20, 32, left);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(right[c], 255) << c;
        EXPECT_EQ(left[c], 0) << c;
    }
    ofResetDrawingState();
}
