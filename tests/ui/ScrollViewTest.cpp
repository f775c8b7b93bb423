// The scrolling list: row layout, taps against drags, coasting and the spring
// at both ends, the wheel, scroll-to requests, squeezed drawing, the slider and
// the arrow, and rows that change under a drag.
#include "UiTestSupport.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "support/DrawRecorder.h"
#include "support/SizedImage.h"
#include "support/StdoutCapture.h"
#include "ui/JButton.h"
#include "ui/JButtonDelegate.h"
#include "ui/JImage.h"
#include "ui/ScrollView.h"
#include "ui/WidgetDump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One frame of 16 ms; the expected speeds depend on it, as a 20 unit move in one frame gives 20 /
// 0.016 = 1250 units per second.
const JTime kScrollFrame = JTime::fromMilliseconds(16);

// A row button that remembers its touch-up and cancel points.
class Row : public JButton {
public:
    explicit Row(const std::string& name) : JButton(name) {}
    // Stores the point before the base class runs, since the base call may fire the click and with
    // it a test's callback.
    void touchUp(const ofPoint& point) override
    {
        lastUp = point;
        JButton::touchUp(point);
    }
    void touchCancelled(const ofPoint& point) override
    {
        ++cancels;
        JButton::touchCancelled(point);
    }
    ofPoint lastUp{0.0f, 0.0f, 0.0f};
    int cancels = 0;
};

class Clicks : public JButtonDelegate {
public:
    // The name is copied before onClick runs, because that callback may empty the list the button
    // belongs to.
    void buttonClicked(JButton* button) override
    {
        names.push_back(button->getName());
        if (onClick)
            onClick(button);
    }
    std::vector<std::string> names;
    std::function<void(JButton*)> onClick;
};

// Adds an owned row 200 × 100 to the view.
template <class T>
T* addRow(ScrollView& view, T* row)
{
    // Only the size matters to the tests that show the view, since the layout then stacks the
    // rows. The view takes ownership, so callers pass a fresh object and never delete it; the
    // returned pointer keeps the concrete type for further setup.
    row->setFrame(ofRectangle(0, 0, 200, 100));
    row->setOwnedByParent(true);
    view.addChild(row, 0, false);
    return row;
}

// A vertical view 200 × 300 at the origin with ten rows 200 × 100, "item0" …
// "item9", shown.
struct ListFixture {
    // Ten rows of 100 make a content 1000 high in a view of 300, so the content's y runs from 0 at
    // the start to 300 - 1000 = -700 at the end.
    ListFixture()
    {
        view.setFrame(ofRectangle(0, 0, 200, 300));
        view.setScrollAxes(true, false);
        for (int i = 0; i < 10; ++i)
            rows.push_back(addRow(view, new Row("item" + std::to_string(i))));
        view.setButtonDelegate(&clicks, true);
        view.willAppear();
        view.didAppear();
    }
    // Hides the view while all members are still alive; they are destroyed only after this body
    // has finished.
    ~ListFixture()
    {
        view.willDisappear();
        view.didDisappear();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            view.update(kScrollFrame);
    }
    // The scroll position: 0 at the start, negative once scrolled towards later rows, positive
    // when pulled past the start.
    float y() const { return view.getContent()->getFrame().y; }

    // Declared first, so that the environment exists before the view is built and is destroyed
    // after it.
    UiEnvironment env;
    ScrollView view{"list"};
    std::vector<Row*> rows;
    Clicks clicks;
};

// The raw pointer is taken before the move, which empties the unique_ptr. From then on the cache
// owns the picture and the result is only borrowed.
ScalingImage* addPicture(ImageManager& cache, const std::string& name, float width, float height)
{
    auto image = std::make_unique<SizedImage>(width, height, name);
    ScalingImage* raw = image.get();
    cache.addImage(name, std::move(image));
    return raw;
}

// Builds a one-list layout around the given attribute and row text, loads it into root and returns
// the list found there. The check is an EXPECT because a gtest ASSERT cannot be used in a function
// that returns a value, so the result can still be null after a failure.
ScrollView* loadList(Widget& root, UiEnvironment& env, const std::string& attributes, const std::string& rows)
{
    // Each load its own file: the loader caches documents by name.
    static int serial = 0;
    std::string name = "list" + std::to_string(++serial) + ".xml";
    env.writeLayout(name, "<Layout><ScrollView name=\"list\" x=\"0\" y=\"0\" width=\"200\" height=\"300\" " +
                                    attributes + ">" + rows + "</ScrollView></Layout>");
    root.loadXmlFile(name);
    auto* view = dynamic_cast<ScrollView*>(root.findChild("list", true));
    EXPECT_NE(view, nullptr);
    return view;
}

// The same geometry as ListFixture, written as XML: 1000 units of rows, which leaves 700 to scroll
// in a view of 300.
std::string tenRows(const char* tag = "Widget")
{
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += std::string("<") + tag + " name=\"item" + std::to_string(i) + "\" width=\"200\" height=\"100\"/>";
    return rows;
}

} // namespace

TEST(ScrollViewLayout, StacksVisibleRowsAndFollowsTheScrollAttribute)
{
    UiEnvironment env;
    {
        Widget root;
        std::string rows;
        for (int i = 0; i < 5; ++i)
            rows += "<Widget name=\"r" + std::to_string(i) + "\" width=\"200\" height=\"100\"" +
                    (i == 3 ? " visible=\"0\"" : "") + "/>";
        ScrollView* view = loadList(root, env, "y_offset=\"20\"", rows);
        ASSERT_NE(view, nullptr);
        root.willAppear();
        // The offset of 20 is applied before the first row and again after the last. The hidden r3
        // takes no space, so r4 gets y 20 + 3 * 100 = 320, directly below r2.
        EXPECT_EQ(view->findChild("r0", false)->getFrame().y, 20);
        EXPECT_EQ(view->findChild("r1", false)->getFrame().y, 120);
        EXPECT_EQ(view->findChild("r2", false)->getFrame().y, 220);
        EXPECT_EQ(view->findChild("r4", false)->getFrame().y, 320);
        EXPECT_EQ(view->getContent()->getFrame().height, 440); // last bottom 420 + 20
        // The hidden row is left out of the stacking only; it remains a child.
        EXPECT_EQ(view->getChildren().size(), 5u);
        EXPECT_TRUE(view->scrollsVertically());
        EXPECT_FALSE(view->scrollsHorizontally());
        root.willDisappear();
        root.didDisappear();
    }
    {
        // A content smaller than the view is stretched to it at every update.
        Widget root;
        ScrollView* view = loadList(root, env, "", "<Widget name=\"a\" width=\"50\" height=\"40\"/>");
        root.willAppear();
        root.update(kScrollFrame);
        EXPECT_EQ(view->getContent()->getFrame(), ofRectangle(0, 0, 200, 300));
        root.willDisappear();
        root.didDisappear();
    }
    struct Case {
        const char* attributes;
        bool vertical;
        bool horizontal;
        bool plain;
        int clipMode;
    };
    // Both clip values select the same clip mode, and only "1" also turns on plain drawing. The
    // roots are never shown here, so the settings must be in force as soon as loading ends.
    for (const Case& c : {Case{"scroll=\"horizontal\"", false, true, false, 0},
                          Case{"scroll=\"both\"", true, true, false, 0}, Case{"scroll=\"none\"", false, false, false, 0},
                          Case{"clip=\"2\"", true, false, false, Widget::kClipBounds},
                          Case{"clip=\"1\"", true, false, true, Widget::kClipBounds}}) {
        Widget root;
        ScrollView* view = loadList(root, env, c.attributes, "");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->scrollsVertically(), c.vertical) << c.attributes;
        EXPECT_EQ(view->scrollsHorizontally(), c.horizontal) << c.attributes;
        EXPECT_EQ(view->isPlainDrawing(), c.plain) << c.attributes;
        EXPECT_EQ(view->getClipMode(), c.clipMode) << c.attributes;
    }
}

TEST(ScrollViewTouches, ATapClicksADragDoesNot)
{
    {
        ListFixture list;
        // y 150 lies in item1, which covers 100 to 200. The finger then moves 8 units, which still
        // counts as a tap.
        EXPECT_TRUE(list.view.touchDown(ofPoint(100, 150)));
        list.view.touchMoved(ofPoint(100, 142));
        list.view.touchUp(ofPoint(100, 142));
        EXPECT_EQ(list.clicks.names, std::vector<std::string>{"item1"});
    }
    {
        ListFixture list;
        list.view.touchDown(ofPoint(100, 150));
        // 12 units are enough for a drag, so the limit lies between this move and the 8 units of
        // the block above.
        list.view.touchMoved(ofPoint(100, 138));
        list.view.touchUp(ofPoint(100, 138));
        EXPECT_TRUE(list.clicks.names.empty());
        // When a drag starts, the row's press is ended with a touch-up far outside it, so the
        // button sees a release off its area and does not click. lastUp starts at 0, so only such
        // a call can give this value.
        EXPECT_LT(list.rows[1]->lastUp.y, -90000.0f);
    }
    {
        // The release velocity is that of the last move; coasting ends short
        // of -40 - 1250 / |k|.
        ListFixture list;
        list.view.touchDown(ofPoint(100, 150));
        list.view.touchMoved(ofPoint(100, 130));
        list.frames(1);
        list.view.touchMoved(ofPoint(100, 110));
        list.view.touchUp(ofPoint(100, 110));
        // The last move covered -20 units in one 16 ms frame: -20 / 0.016 = -1250.
        EXPECT_NEAR(list.view.getVelocityY(), -1250.0f, 0.01f);
        // 600 frames are 9.6 seconds, long enough for the coasting to die out. It stops about 356
        // units after the release at -40, well before the end at -700, so the spring plays no
        // part.
        list.frames(600);
        EXPECT_GE(list.y(), -396.5f);
        EXPECT_LE(list.y(), -396.1f);
    }
    {
        // Holding still before the release keeps the speed.
        ListFixture list;
        list.view.touchDown(ofPoint(100, 150));
        list.view.touchMoved(ofPoint(100, 130));
        list.frames(1);
        list.view.touchMoved(ofPoint(100, 110));
        // The half second of rest must not enter the speed; averaged over 516 ms, the same 20
        // units would give only about -39.
        list.view.update(JTime::fromMilliseconds(500));
        list.view.touchUp(ofPoint(100, 110));
        EXPECT_NEAR(list.view.getVelocityY(), -1250.0f, 0.01f);
    }
    {
        // Past the start, the overshoot halves every frame.
        ListFixture list;
        list.view.getContent()->setPosition(0, 64);
        // With no speed left, the spring alone moves the content.
        list.view.setVelocity(0, 0);
        std::vector<float> seen;
        for (int i = 0; i < 3; ++i) {
            list.frames(1);
            seen.push_back(list.y());
        }
        // Exact comparison works because halving powers of two loses nothing in a float.
        EXPECT_EQ(seen, (std::vector<float>{32, 16, 8}));
    }
    {
        // A cancel ends the drag without a throw; the row is told and does not click.
        ListFixture list;
        list.view.touchDown(ofPoint(100, 150));
        // 5 units stay below the drag limit, so the row still holds the press and has to receive
        // the cancel itself.
        list.view.touchMoved(ofPoint(100, 145));
        list.view.touchCancelled(ofPoint(100, 145));
        EXPECT_FALSE(list.view.isDragging());
        EXPECT_EQ(list.view.getVelocityY(), 0.0f);
        EXPECT_EQ(list.rows[1]->cancels, 1);
        // A late release after the cancel must not revive the press.
        list.view.touchUp(ofPoint(100, 145));
        EXPECT_TRUE(list.clicks.names.empty());
    }
}

TEST(ScrollViewTouches, ForceBorderKeepsTheContentInside)
{
    UiEnvironment env;
    Widget root;
    ScrollView* view = loadList(root, env, "force_border=\"1\"", tenRows());
    ASSERT_NE(view, nullptr);
    root.willAppear();
    root.didAppear();
    // Down at the start: refused, the content stays.
    view->touchDown(ofPoint(100, 100));
    view->touchMoved(ofPoint(100, 150));
    EXPECT_EQ(view->getContent()->getFrame().y, 0);
    root.update(kScrollFrame);
    view->touchUp(ofPoint(100, 150));
    // A move stopped by the border leaves no speed behind, so letting go does not throw the list.
    EXPECT_EQ(view->getVelocityY(), 0.0f);
    // Up to the far end and beyond: never past it.
    view->touchDown(ofPoint(100, 250));
    // The finger travels 1000 units in steps of 50, more than the 700 the list can scroll, so the
    // later steps all push against the end.
    for (int i = 0; i < 20; ++i) {
        view->touchMoved(ofPoint(100, 250 - 50.0f * static_cast<float>(i + 1)));
        EXPECT_LE(view->getContent()->getFrame().y, 0);
        // Strictly greater: y has to stay above 300 - 1000 = -700 and may not even equal it.
        EXPECT_GT(view->getContent()->getFrame().y + 1000, 300);
    }
    root.update(kScrollFrame);
    view->touchUp(ofPoint(100, -750));
    EXPECT_EQ(view->getVelocityY(), 0.0f);
    root.willDisappear();
    root.didDisappear();
}

TEST(ScrollViewMotion, WheelScrollToAndRewind)
{
    {
        ListFixture list;
        // The wheel call carries no position, so the pointer is placed over the list first.
        // Further down it moves to x 300, outside the 200 wide view, and the wheel is turned down.
        list.env.application().touchMoved(ofPoint(100, 100));
        EXPECT_TRUE(list.view.scrollWheel(ofPoint(0, -40)));
        // The list is already at its start, so a turn towards it is accepted but produces no
        // motion.
        EXPECT_EQ(list.view.getVelocityY(), 0.0f);
        EXPECT_TRUE(list.view.scrollWheel(ofPoint(0, 40)));
        list.frames(600);
        // A positive turn scrolls towards later rows, and the coasting it starts covers about the
        // amount of the turn, 40 units.
        EXPECT_NEAR(list.y(), -40.0f, 0.3f);
        list.env.application().touchMoved(ofPoint(300, 100));
        EXPECT_FALSE(list.view.scrollWheel(ofPoint(0, 40)));
    }
    struct Case {
        const char* message;
        float low;
        float high;
    };
    // item5 starts at 5 * 100 = 500, so the content has to arrive at -500, coming from above
    // without passing it. A message without a scrollID applies as well; another list's ID, an
    // unknown row or broken JSON leaves the content at 0.
    for (const Case& c : {Case{R"({"scrollID":"list","itemID":"item5"})", -500.0f, -499.7f},
                          Case{R"({"itemID":"item5"})", -500.0f, -499.7f},
                          Case{R"({"scrollID":"other","itemID":"item5"})", 0.0f, 0.0f},
                          Case{R"({"scrollID":"list","itemID":"nothing"})", 0.0f, 0.0f},
                          Case{"{bad json", 0.0f, 0.0f}}) {
        UiEnvironment env;
        // Queued before the view exists, so the request has to wait in the queue until the list
        // can pick it up.
        env.application().getMessageQueue().addMessage("q_scroll_to_element", c.message);
        ScrollView view("list");
        view.setFrame(ofRectangle(0, 0, 200, 300));
        view.setScrollAxes(true, false);
        for (int i = 0; i < 10; ++i)
            addRow(view, new Widget("item" + std::to_string(i)));
        view.willAppear();
        view.didAppear();
        EXPECT_EQ(env.application().getMessageQueue().popMessage("q_scroll_to_element"), "") << c.message;
        for (int i = 0; i < 600; ++i)
            view.update(kScrollFrame);
        float y = view.getContent()->getFrame().y;
        EXPECT_GE(y, c.low) << c.message;
        EXPECT_LE(y, c.high) << c.message;
        view.willDisappear();
        view.didDisappear();
    }
    {
        ListFixture list;
        // The list already rests at its start, yet the rewind carries it past 0. The spring then
        // has 60 frames, 0.96 seconds, to bring it back.
        list.view.resetToStart();
        float highest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            list.frames(1);
            highest = std::max(highest, list.y());
        }
        EXPECT_GT(highest, 0.0f);
        EXPECT_LT(highest, 100.0f);
        EXPECT_NEAR(list.y(), 0.0f, 0.3f);
    }
}

TEST(ScrollViewDrawing, SqueezesRowsCrossingTheEdgesAndSkipsHiddenOnes)
{
    UiEnvironment env;
    ofResetDrawingState();
    // The scaler is a shared instance and may hold another test's sizes. Equal design and window
    // sizes give scale 1 and offsets 0, so the recorded world rectangles can be compared directly
    // with view units.
    ScreenScaler::instance().setDesignSize(1024, 768);
    ScreenScaler::instance().setWindowSize(1024, 768);
    // Declared before the view, so the picture outlives the rows that point to it.
    SizedImage picture(200, 100, "row");
    ScrollView view("list");
    view.setFrame(ofRectangle(0, 0, 200, 300));
    view.setScrollAxes(true, false);
    for (int i = 0; i < 10; ++i)
        addRow(view, new JImage("item" + std::to_string(i)))->setImage(&picture);
    view.willAppear();
    // Row 0 now covers -50 to 50 and row 3 covers 250 to 350, so each shows 50 of its 100 units.
    // Row 4 would begin at 350, below the view's edge at 300, and is not drawn.
    view.getContent()->setPosition(0, -50);
    DrawRecorder recorder;
    view.render();
    std::vector<DrawRecorder::Drawn> drawn = recorder.drawn();
    // Rows 0 (squeezed to the top half), 1, 2 and 3 (squeezed at the bottom).
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].world, ofRectangle(0, 0, 200, 50));
    // The alpha shrinks with the visible share: 255 * 0.5, about 127.
    EXPECT_NEAR(drawn[0].color[3] * 255.0f, 127.0f, 0.6f);
    EXPECT_EQ(drawn[1].world, ofRectangle(0, 50, 200, 100));
    EXPECT_EQ(drawn[1].color[3], 1.0f);
    EXPECT_EQ(drawn[3].world, ofRectangle(0, 250, 200, 50));
    std::vector<DrawRecorder::Op> scales = recorder.ofKind(DrawRecorder::Kind::Scale);
    ASSERT_FALSE(scales.empty());
    // The squeeze acts along the scroll axis only; the width keeps its scale of 1.
    EXPECT_EQ(scales[0].values[0], 1.0f);
    EXPECT_EQ(scales[0].values[1], 0.5f);
    view.willDisappear();
    view.didDisappear();
}

TEST(ScrollViewDrawing, SliderFadesAndTheArrowHintsAtMore)
{
    UiEnvironment env;
    ofResetDrawingState();
    ScreenScaler::instance().setDesignSize(1024, 768);
    ScreenScaler::instance().setWindowSize(1024, 768);
    ImageManager& cache = *env.application().getImageManager();
    addPicture(cache, "s.png", 20, 40);
    addPicture(cache, "down.png", 40, 20);
    addPicture(cache, "up.png", 40, 20);
    // Collects the slider's draws by picture name. The output is cleared first because one vector
    // serves every check of a round.
    auto sliderDraws = [](const DrawRecorder& recorder, std::vector<DrawRecorder::Drawn>& out) {
        out.clear();
        for (const DrawRecorder::Drawn& d : recorder.drawn()) {
            if (d.name == "s.png")
                out.push_back(d);
        }
    };
    auto hasPicture = [](const DrawRecorder& recorder, const std::string& name) {
        for (const DrawRecorder::Drawn& d : recorder.drawn()) {
            if (d.name == name)
                return true;
        }
        return false;
    };
    for (const char* mode : {"auto", "always"}) {
        Widget root;
        ScrollView* view = loadList(root, env,
                                    std::string("slider=\"/s.png\" arrow_image_down=\"/down.png\" "
                                                "arrow_image_up=\"/up.png\" slider_mode=\"") +
                                        mode + "\"",
                                    tenRows());
        ASSERT_NE(view, nullptr);
        root.willAppear();
        root.didAppear();
        bool always = std::string(mode) == "always";
        DrawRecorder recorder;
        std::vector<DrawRecorder::Drawn> slider;
        root.update(kScrollFrame);
        root.render();
        EXPECT_TRUE(hasPicture(recorder, "down.png")) << mode;
        sliderDraws(recorder, slider);
        // Before any scrolling the "auto" slider is invisible, while "always" draws it from the
        // first frame.
        EXPECT_EQ(slider.size(), always ? 1u : 0u) << mode;

        view->touchDown(ofPoint(100, 290));
        view->touchMoved(ofPoint(100, -60)); // content y -350 of 1000
        root.update(kScrollFrame);
        // The recorder keeps adding draws, so it is emptied before each render that is checked;
        // otherwise the arrow of the first frame would still be found.
        recorder.clear();
        root.render();
        sliderDraws(recorder, slider);
        ASSERT_EQ(slider.size(), 1u) << mode;
        // The slider follows the scrolled share: 350 of 700 is one half, and half of its track of
        // 300 - 40 = 260 is 130.
        EXPECT_EQ(slider[0].world.y, 130.0f) << mode;
        EXPECT_EQ(slider[0].color[3], 1.0f) << mode;
        EXPECT_FALSE(hasPicture(recorder, "down.png")) << mode; // dismissed by the vertical drag
        view->touchUp(ofPoint(100, -60));
        // Cancels the throw left by the drag, so the list stands still while the fading is
        // measured.
        view->setVelocity(0, 0);
        root.update(JTime::fromMilliseconds(250));
        recorder.clear();
        root.render();
        sliderDraws(recorder, slider);
        ASSERT_EQ(slider.size(), 1u) << mode;
        // Half faded after 250 ms and gone after the next 250 ms, so the "auto" slider needs 500
        // ms in all.
        EXPECT_NEAR(slider[0].color[3] * 255.0f, always ? 255.0f : 127.0f, 1.0f) << mode;
        root.update(JTime::fromMilliseconds(250));
        recorder.clear();
        root.render();
        sliderDraws(recorder, slider);
        EXPECT_EQ(slider.size(), always ? 1u : 0u) << mode;
        root.willDisappear();
        root.didDisappear();
    }
    {
        // With the last row at the far edge the arrow is not shown.
        Widget root;
        ScrollView* view = loadList(root, env, "arrow_image_down=\"/down.png\"", tenRows());
        root.willAppear();
        root.didAppear();
        // -700 is 300 - 1000, the exact end position.
        view->getContent()->setPosition(0, -700);
        DrawRecorder recorder;
        root.render();
        EXPECT_TRUE(view->isAtEnd());
        EXPECT_FALSE(hasPicture(recorder, "down.png"));
        root.willDisappear();
        root.didDisappear();
    }
    {
        // A slider as long as the view has no track: progress 0, not NaN.
        Widget root;
        addPicture(cache, "tall.png", 20, 300);
        ScrollView* view = loadList(root, env, "slider=\"/tall.png\"", tenRows());
        root.willAppear();
        view->touchDown(ofPoint(100, 290));
        // The content is really scrolled by 190, so the 0 below comes from the missing track and
        // not from the list being at its start.
        view->touchMoved(ofPoint(100, 100));
        root.update(kScrollFrame);
        EXPECT_EQ(view->sliderProgress(), 0.0f);
        root.willDisappear();
        root.didDisappear();
    }
    {
        // A picture name leaving the data folder is refused with one line.
        Widget root;
        // Capturing starts before the load, since the message is printed while the attributes are
        // read.
        StdoutCapture capture;
        ScrollView* view = loadList(root, env, "slider=\"../../../etc/x.png\"", "");
        std::string log = capture.finish();
        EXPECT_NE(log.find("image ../../../etc/x.png leaves the data folder"), std::string::npos) << log;
        EXPECT_EQ(view->getSliderImagePath(), "");
        // No arrow attribute was given, so this is the path a list starts with; the refused slider
        // does not affect it.
        EXPECT_EQ(view->getArrowDownPath(), "interface/arrow_shop_down.png");
    }
}

TEST(ScrollViewSafety, RowsChangingUnderTheViewAreDeferred)
{
    {
        // A row whose click empties the list.
        ListFixture list;
        // The callback empties the list while the touch-up that caused the click is still being
        // handled by one of its rows.
        list.clicks.onClick = [&list](JButton*) { list.view.clearContent(); };
        list.view.touchDown(ofPoint(100, 150));
        list.view.touchUp(ofPoint(100, 150));
        EXPECT_EQ(list.clicks.names, std::vector<std::string>{"item1"});
        EXPECT_TRUE(list.view.getChildren().empty());
        // Further frames run on the emptied list to show that nothing still reaches for the
        // removed rows.
        list.frames(2);
    }
    {
        // A row marked for removal during a drag; another added.
        ListFixture list;
        list.view.touchDown(ofPoint(100, 150));
        list.view.touchMoved(ofPoint(100, 120));
        // item1 is the row the finger went down on, so it is removed while the drag that began on
        // it goes on.
        list.rows[1]->markForRemoval();
        list.frames(1);
        addRow(list.view, new Widget("added"));
        // The temporary event lives until the end of this statement, so the pointer is valid only
        // during send.
        EventDispatcher::instance().send(std::make_unique<Event>("event_scrollview_content_changed").get());
        list.view.touchMoved(ofPoint(100, 100));
        list.frames(1);
        list.view.touchUp(ofPoint(100, 100));
        list.frames(10);
        // Ten rows, less the removed item1, plus the added one.
        EXPECT_EQ(list.view.getChildren().size(), 10u);
        EXPECT_EQ(list.view.findChild("item1", false), nullptr);
    }
    {
        // Destroying a shown view with rows.
        UiEnvironment env;
        auto view = std::make_unique<ScrollView>("list");
        view->setFrame(ofRectangle(0, 0, 200, 300));
        for (int i = 0; i < 3; ++i)
            addRow(*view, new JButton("b" + std::to_string(i)));
        view->willAppear();
        view->didAppear();
        view->touchDown(ofPoint(50, 50));
        // The view goes away while still shown and with a finger down on b0, without the usual
        // disappear calls. There is nothing to compare; the block passes if the destruction gets
        // through.
        view.reset();
    }
}

TEST(ScrollViewDump, ShowsTheContentFrameAndRows)
{
    ListFixture list;
    list.view.getContent()->setPosition(0, -120);
    std::string out;
    dumpWidgetTree(list.view, 0, out);
    // The four numbers are the content's x, y, width and height; the height is the ten rows of
    // 100.
    EXPECT_NE(out.find("content=0,-120,200,1000 scroll=vertical"), std::string::npos) << out;
    // item9 lies at 900 - 120 = 780, far below the visible 300, so the dump has to list rows that
    // are not drawn.
    EXPECT_NE(out.find("item9"), std::string::npos) << out;
}
