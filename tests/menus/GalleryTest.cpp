// The carousel: item scale and fade, settling, taps and drags, the rubber
// band, the remembered item and the version check, the step operations,
// replaceable items, the star field, and the guards for rows without extent
// or spacing.
#include "../screens/ScreensTestSupport.h"
#include "support/DrawRecorder.h"

#include "core/Config.h"
#include "menus/GalleryWidget.h"
#include "menus/MainMenuGallery.h"
#include "resources/ImageManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// An item that counts the touches it is told were cancelled.
class CountingItem : public Widget {
public:
    explicit CountingItem(const std::string& name) : Widget(name) {}
    // Counts first, then passes the call on, so the item still behaves as a plain Widget.
    void touchCancelled(const ofPoint& point) override
    {
        ++cancelled;
        Widget::touchCancelled(point);
    }
    int cancelled = 0;
};

// Loads a gallery from generated XML under root and drives it by hand: touches go straight to the
// gallery, and time passes only through root.update. A test calls make, then appear, then frames
// or settle before it reads positions. Offsets are zero on the first item and fall by one spacing
// per item, so item 2 at spacing 160 rests at -320.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.application().createConfig();
        env.device().version = "2.0";
        root.setFrame(ofRectangle(0, 0, 1024, 768));
    }
    void TearDown() override { root.removeAllChildren(); }

    Config& config() { return *env.application().getConfig(); }
    // A gallery `width` × 200 at the root's origin with `count` items 100 × 100
    // (each with a "rays" child), read from XML with the given attributes.
    template <class Gallery = GalleryWidget>
    Gallery* make(int count, const std::string& attributes, float width = 320.0f, const char* tag = "GalleryWidget")
    {
        // Gives each layout a name of its own, such as GalleryWidget1.xml. Each instantiation of
        // the template has its own counter, and the tag in the name keeps their files apart.
        static int files = 0;
        std::string items;
        for (int i = 0; i < count; ++i)
            items += "<Widget name=\"item" + std::to_string(i) +
                     "\" width=\"100\" height=\"100\"><Widget name=\"rays\"/></Widget>";
        const std::string file = std::string(tag) + std::to_string(++files) + ".xml";
        env.writeLayout(file, std::string("<Widget><") + tag + " name=\"gallery\" width=\"" +
                                  std::to_string(static_cast<int>(width)) + "\" height=\"200\" " + attributes + ">" +
                                  items + "</" + tag + "></Widget>");
        // Removes the gallery of the previous call, so a pointer from an earlier make must not be
        // used after this.
        root.removeAllChildren();
        // The holder's name is part of the key under which the gallery remembers its item, so
        // renaming it breaks the test that spells the key out.
        auto* holder = new Widget("holder");
        holder->setOwnedByParent(true);
        holder->loadXmlFile(file);
        root.addChild(holder, 0, true);
        return dynamic_cast<Gallery*>(holder->findChild("gallery", false));
    }
    void appear()
    {
        root.willAppear();
        root.didAppear();
    }
    void disappear()
    {
        root.willDisappear();
        root.didDisappear();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            root.update(JTime::fromMilliseconds(20));
    }
    // Frames until the row rests.
    void settle(GalleryWidget* gallery)
    {
        // At most 400 frames of 20 ms, eight seconds of row time. A row that never rests does not
        // fail here; it leaves the loop and is caught by the expectations that follow.
        for (int i = 0; i < 400; ++i) {
            float before = gallery->getOffset();
            root.update(JTime::fromMilliseconds(20));
            // Both conditions are needed. After a drag the row moves to its resting place with
            // isSnapping() false, and a glide may begin with a frame that hardly moves.
            if (!gallery->isSnapping() && std::fabs(gallery->getOffset() - before) < 0.001f)
                break;
        }
    }
    // A drag from `from` by `dx`, ending still (no fling).
    static void drag(GalleryWidget* gallery, const ofPoint& from, float dx)
    {
        gallery->touchDown(from);
        for (int step = 1; step <= 4; ++step)
            gallery->touchMoved(ofPoint(from.x + dx * static_cast<float>(step) / 4.0f, from.y, 0.0f));
        // Repeats the last point, so the final move covers no distance and leaves no speed for a
        // fling. For a drag from 200 by -250 the points are 137.5, 75, 12.5, -50 and -50 again.
        gallery->touchMoved(ofPoint(from.x + dx, from.y, 0.0f));
        gallery->touchUp(ofPoint(from.x + dx, from.y, 0.0f));
    }
    static float itemCentre(Widget* item) { return item->getFrame().x + item->getFrame().width / 2.0f; }

    ScreensEnvironment env;
    Widget root{"root"};
};

TEST_F(GalleryTest, ItemsShrinkAndFadeWithTheirDistanceAndTheNearestIsDrawnLast)
{
    GalleryWidget* gallery = make(3, "base_dist=\"160\"");
    appear();
    frames(1);
    std::vector<Widget*> items = gallery->getItems();
    ASSERT_EQ(items.size(), 3u);
    struct Case {
        size_t item;
        float scale;
        float centre;
    };
    // Item i is centred at 160 + 160 * i: the first in the middle of the 320 wide window, the
    // second on its right edge, the third outside. Alpha is expected to follow the scale.
    for (const Case& c : {Case{0, 1.0f, 160.0f}, Case{1, 0.457f, 320.0f}, Case{2, 0.025f, 480.0f}}) {
        EXPECT_NEAR(items[c.item]->getScaleX(), c.scale, 0.001f) << c.item;
        EXPECT_NEAR(items[c.item]->getAlpha(), c.scale, 0.004f) << c.item;
        EXPECT_FLOAT_EQ(itemCentre(items[c.item]), c.centre) << c.item;
    }
    // The rays fade faster than their item: one spacing from the centre they are gone, while the
    // item itself still has an alpha of about 0.457.
    EXPECT_NEAR(items[0]->findChild("rays", false)->getAlpha(), 1.0f, 0.004f);
    EXPECT_NEAR(items[1]->findChild("rays", false)->getAlpha(), 0.0f, 0.004f);
    // The third lies beyond the window; the centred item is drawn last.
    std::vector<Widget*> visible = gallery->getVisibleItems();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0], items[1]);
    EXPECT_EQ(visible[1], items[0]);
    std::string line;
    gallery->describe(line);
    EXPECT_EQ(line, " offset=0 index=0 items=3");
}

TEST_F(GalleryTest, TheRowSettlesOnTheNearestItemHalvesTowardZero)
{
    GalleryWidget* gallery = make(5, "base_dist=\"100\"");
    appear();
    settle(gallery);
    // 250 units at spacing 100 is 2.5 items, exactly between the third and the fourth. The half
    // goes toward zero, so the index is 2 and the row comes to rest at -200, not -300.
    drag(gallery, ofPoint(200, 100, 0), -250.0f);
    EXPECT_FLOAT_EQ(gallery->getOffset(), -250.0f);
    // Read before any frame has run, so the index follows from the offset and doesn't wait for the
    // row to settle.
    EXPECT_EQ(gallery->getCurrentIndex(), 2);
    settle(gallery);
    EXPECT_NEAR(gallery->getOffset(), -200.0f, 0.5f);
    EXPECT_EQ(gallery->getCurrentIndex(), 2);
}

TEST_F(GalleryTest, AShortTouchTapsAnItemALongerOneDragsAndCancelsTheItemsTouches)
{
    GalleryWidget* gallery = make(3, "base_dist=\"160\"");
    // The first item.
    auto* probe = new CountingItem("probe");
    probe->setOwnedByParent(true);
    probe->setFrame(ofRectangle(0, 0, 100, 100));
    // Added beside the three items from the XML, which makes four. Being the first item, it is the
    // one in the centre after settling.
    gallery->addChild(probe, 0, true);
    appear();
    settle(gallery);
    ASSERT_EQ(gallery->getItemCount(), 4);

    // 9 units ending on the side item: it glides to the centre.
    drag(gallery, ofPoint(300, 100, 0), -9.0f);
    EXPECT_TRUE(gallery->isSnapping());
    settle(gallery);
    EXPECT_EQ(gallery->getCurrentIndex(), 1);
    EXPECT_NEAR(gallery->getOffset(), -160.0f, 1.0f);

    // 10 units is a drag: the visible items' touches are cancelled, and the
    // row settles back.
    const int before = probe->cancelled;
    // Written out instead of calling drag(), because the count has to be read between the touch
    // down and the first move.
    gallery->touchDown(ofPoint(160, 100, 0));
    const int atDown = probe->cancelled;
    gallery->touchMoved(ofPoint(150, 100, 0));
    gallery->touchMoved(ofPoint(150, 100, 0));
    gallery->touchUp(ofPoint(150, 100, 0));
    // A tap would have started a glide. After a drag the flag stays false although the row still
    // has 10 units to go back.
    EXPECT_FALSE(gallery->isSnapping());
    // One cancellation comes with the touch down and one with the drag. The repeated move and the
    // release add no more.
    EXPECT_EQ(probe->cancelled - atDown, 1);
    EXPECT_EQ(atDown - before, 1);
    settle(gallery);
    EXPECT_EQ(gallery->getCurrentIndex(), 1);
}

TEST_F(GalleryTest, BeyondTheEndsTheRowStretchesAndSpringsBack)
{
    GalleryWidget* gallery = make(3, "base_dist=\"160\"");
    appear();
    settle(gallery);
    Widget* first = gallery->getItems()[0];
    gallery->touchDown(ofPoint(160, 100, 0));
    gallery->touchMoved(ofPoint(260, 100, 0));
    gallery->touchMoved(ofPoint(260, 100, 0));
    frames(1);
    // The finger has moved 100 but the item only about 25. The stretch is applied to the positions
    // of the items, while the offset keeps the full 100, as the check after the release shows.
    EXPECT_NEAR(itemCentre(first) - 160.0f, 25.1f, 0.1f);
    gallery->touchUp(ofPoint(260, 100, 0));
    EXPECT_FLOAT_EQ(gallery->getOffset(), 100.0f);
    float rest = 100.0f;
    for (int i = 0; i < 3; ++i) {
        frames(1);
        // Each frame takes away a sixth of what is left: 100, 83.33, 69.44, 57.87.
        rest -= rest / 6.0f;
        EXPECT_NEAR(gallery->getOffset(), rest, 0.01f) << i;
    }
    // The same past the last item.
    settle(gallery);
    // Three items at spacing 160 end at -320, so -420 is 100 too far. The first frame brings back
    // a sixth of that, to about -403.3.
    drag(gallery, ofPoint(160, 100, 0), -420.0f);
    const float past = gallery->getOffset();
    EXPECT_NEAR(past, -420.0f, 0.01f);
    frames(1);
    EXPECT_NEAR(gallery->getOffset(), past + (-320.0f - past) / 6.0f, 0.01f);
}

TEST_F(GalleryTest, TheStartItemTheRememberedItemAndTheVersionCheck)
{
    GalleryWidget* gallery = make(4, "base_dist=\"160\"");
    const std::string key = gallery->selectedElementKey();
    EXPECT_EQ(key, "root.holder.gallery.selectedElement");
    // Both values must be stored before the gallery appears, since that is when they are read. The
    // stored version differs from the device's "2.0", which triggers the return to the first item.
    config().setInt(key, 2);
    config().setString("config_gallery_version", "1.0");
    // A new version: from the remembered item back to the first, once.
    appear();
    // The row starts on the remembered item, -2 * 160, and only then moves back to the first.
    EXPECT_FLOAT_EQ(gallery->getOffset(), -320.0f);
    settle(gallery);
    EXPECT_EQ(gallery->getCurrentIndex(), 0);
    EXPECT_EQ(config().getString("config_gallery_version"), "2.0");
    // No frame runs between the two calls, so the second does not add a step: the row ends on item
    // 1, not 2.
    gallery->showNext();
    gallery->showNext();
    settle(gallery);
    disappear();
    EXPECT_EQ(config().getInt(key), 1);
    // The stored version now matches the device's, so this time the remembered item is kept.
    appear();
    settle(gallery);
    EXPECT_EQ(gallery->getCurrentIndex(), 1);

    // "def_element" glides to its item at every appearance.
    GalleryWidget* started = make(4, "base_dist=\"160\" def_element=\"2\"");
    for (int round = 0; round < 2; ++round) {
        appear();
        EXPECT_TRUE(started->isSnapping());
        settle(started);
        EXPECT_EQ(started->getCurrentIndex(), 2) << round;
        // Leaves the row on item 3 before it disappears. Without this step the second round would
        // also pass if the row had simply stayed on item 2.
        started->showNext();
        settle(started);
        disappear();
    }
}

TEST_F(GalleryTest, StepsStopAtTheEndsAndTheWheelTurnsTheRow)
{
    GalleryWidget* gallery = make(3, "base_dist=\"160\"");
    appear();
    settle(gallery);
    EXPECT_EQ(gallery->showPrevious(), 0);
    EXPECT_FALSE(gallery->isSnapping());
    // The return value is the index before the step, here 0 while the row sets off for item 1. At
    // an end the same index comes back and no glide starts.
    EXPECT_EQ(gallery->showNext(), 0);
    settle(gallery);
    EXPECT_EQ(gallery->showNext(), 1);
    settle(gallery);
    EXPECT_EQ(gallery->getCurrentIndex(), 2);
    EXPECT_EQ(gallery->showNext(), 2);
    EXPECT_FALSE(gallery->isSnapping());
    EXPECT_NEAR(gallery->getParallaxProgress().x, 1.0f, 0.01f);

    // The wheel toward the start from the last item.
    EXPECT_TRUE(gallery->scrollWheel(ofPoint(0, -40, 0)));
    // The wheel shows in the offset once a frame has run. The item it ends on is left open; the
    // test asks only that it lies before the last.
    frames(1);
    EXPECT_GT(gallery->getOffset(), -320.0f);
    settle(gallery);
    EXPECT_LT(gallery->getCurrentIndex(), 2);
    // Past the start the wheel does nothing, and is still consumed.
    GalleryWidget* other = make(3, "base_dist=\"160\"");
    appear();
    settle(other);
    EXPECT_TRUE(other->scrollWheel(ofPoint(0, -40, 0)));
    frames(1);
    EXPECT_FLOAT_EQ(other->getOffset(), 0.0f);
}

TEST_F(GalleryTest, ReplaceableItemsAreShuffledBetweenTheFixedOnes)
{
    // Many seeds, because one order could meet the rules by chance.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        for (const char* tag : {"GalleryWidget", "MainMenuGallery"}) {
            const std::string file = std::string("shuffle_") + tag + ".xml";
            env.writeLayout(file, std::string("<Widget><") + tag +
                                               " name=\"gallery\" width=\"320\" height=\"200\" base_dist=\"160\">"
                                               "<Widget name=\"f0\"/><Widget name=\"r0\" replaceable=\"1\"/>"
                                               "<Widget name=\"f1\"/><Widget name=\"r1\" replaceable=\"1\"/>"
                                               "<Widget name=\"f2\"/><Widget name=\"hidden\" visible=\"0\"/></" +
                                               tag + "></Widget>");
            Widget holder("holder");
            holder.loadXmlFile(file);
            auto* gallery = dynamic_cast<GalleryWidget*>(holder.findChild("gallery", false));
            ASSERT_NE(gallery, nullptr);
            // The shuffle is done by the time willAppear returns, so the order can be read only
            // after this.
            holder.willAppear();
            std::string order;
            for (Widget* item : gallery->getItems())
                order += item->getName() + " ";
            std::string fixed;
            for (Widget* item : gallery->getItems())
                if (item->getName()[0] == 'f')
                    fixed += item->getName();
            EXPECT_EQ(fixed, "f0f1f2") << order;
            // Six children are written, but the hidden one is not an item.
            EXPECT_EQ(gallery->getItemCount(), 5) << order;
            EXPECT_EQ(gallery->getItems().front()->getName(), "f0") << order;
            if (std::string(tag) == "MainMenuGallery") {
                // Asked of MainMenuGallery only: there the last fixed item also stays at the end.
                // In a plain gallery this test allows a replaceable item to come last.
                EXPECT_EQ(gallery->getItems().back()->getName(), "f2") << seed << " " << order;
            }
        }
    }
}

TEST_F(GalleryTest, TheStarFieldIsDrawnFromTheHeldPicturesOnly)
{
    env.addPicture(MainMenuGallery::kStarPictures[0], 10, 10);
    env.addPicture(MainMenuGallery::kStarPictures[3], 10, 10);
    // Taken before the gallery exists, as the baseline for the check that disappearing gives back
    // every reference it took.
    const unsigned held = env.cache().getReferenceCount(MainMenuGallery::kStarPictures[0]);
    std::srand(7);
    auto* gallery = make<MainMenuGallery>(3, "base_dist=\"160\" stars=\"150\"", 320.0f, "MainMenuGallery");
    ASSERT_NE(gallery, nullptr);
    appear();
    ASSERT_EQ(gallery->getStars().size(), 150u);
    for (const MainMenuGallery::Star& star : gallery->getStars()) {
        EXPECT_GE(star.x, 0.0f);
        // The bound is 960. The window's width and the row's extent, (3 - 1) * 160, are both 320
        // here, so the test does not tell which of them is doubled.
        EXPECT_LT(star.x, 2 * 320.0f + 320.0f);
        EXPECT_LT(star.y, 200.0f);
        EXPECT_LE(star.depth, 8.0f);
        EXPECT_GE(star.size, 10);
        EXPECT_LE(star.size, 19);
        EXPECT_LE(star.radius, 25.0f);
        EXPECT_GE(star.alpha, 64.0f);
    }
    std::string line;
    gallery->describe(line);
    EXPECT_EQ(line, " offset=0 index=0 items=3 stars=150");

    DrawRecorder recorder;
    root.render();
    int stars = 0;
    for (const DrawRecorder::Drawn& drawn : recorder.drawn()) {
        if (drawn.kind != DrawRecorder::Kind::Image)
            continue;
        ++stars;
        EXPECT_TRUE(drawn.name == MainMenuGallery::kStarPictures[0] || drawn.name == MainMenuGallery::kStarPictures[3])
            << drawn.name;
    }
    // The loop above passes when nothing is drawn, so this keeps the check on the names from being
    // empty.
    EXPECT_GT(stars, 0);
    frames(5);
    disappear();
    // The pictures are given back.
    EXPECT_EQ(env.cache().getReferenceCount(MainMenuGallery::kStarPictures[0]), held);

    // Without the attribute there is no star field.
    auto* plain = make<MainMenuGallery>(3, "base_dist=\"160\"", 320.0f, "MainMenuGallery");
    appear();
    EXPECT_TRUE(plain->getStars().empty());
}

TEST_F(GalleryTest, RowsWithoutExtentOrSpacingAndFieldsWithoutSizeStayFinite)
{
    // One item: no extent, the parallax stays at the start.
    GalleryWidget* single = make(1, "");
    appear();
    frames(3);
    EXPECT_FLOAT_EQ(single->getParallaxProgress().x, 0.0f);
    // Without base_dist the spacing comes from the width, here half of 320. This is why a widget
    // without width has spacing 0 in the cases below.
    EXPECT_FLOAT_EQ(single->getSpacing(), 160.0f);

    // Spacing 0, given or from a widget without width: every item is item 0.
    for (const auto& [attributes, width] : {std::pair<std::string, float>{"base_dist=\"0\"", 320.0f},
                                            std::pair<std::string, float>{"", 0.0f}}) {
        GalleryWidget* flat = make(3, attributes, width);
        appear();
        flat->showNext();
        drag(flat, ofPoint(1, 100, 0), 30.0f);
        frames(10);
        EXPECT_EQ(flat->getCurrentIndex(), 0) << attributes;
        EXPECT_FLOAT_EQ(flat->getParallaxProgress().x, 0.0f);
        for (Widget* item : flat->getItems())
            EXPECT_TRUE(std::isfinite(item->getScaleX()) && std::isfinite(item->getFrame().x)) << attributes;
        disappear();
    }

    // A field without width or height has no star.
    auto* empty = make<MainMenuGallery>(1, "stars=\"150\"", 0.0f, "MainMenuGallery");
    appear();
    EXPECT_TRUE(empty->getStars().empty());
}

TEST_F(GalleryTest, ItemsRemovedMidDrag)
{
    GalleryWidget* gallery = make(4, "base_dist=\"160\"");
    appear();
    frames(1);
    gallery->touchDown(ofPoint(160, 100, 0));
    gallery->touchMoved(ofPoint(120, 100, 0));
    // One item is removed and another detached while the finger is down, so the moves, frame,
    // release and drawing that follow all work on a changed set of children.
    gallery->removeChild(gallery->getItems()[0]);
    // A detached item no longer belongs to the gallery, so the unique_ptr has to delete it. The
    // detachment on the next line must come before that, or two owners would free it.
    std::unique_ptr<Widget> detached(gallery->getItems()[1]);
    detached->detachFromParent();
    gallery->touchMoved(ofPoint(60, 100, 0));
    frames(1);
    gallery->touchUp(ofPoint(60, 100, 0));
    root.render();
    settle(gallery);
    // The count may still lag behind the detached item here. It is certain only after
    // arrangeChildren, which leaves 4 - 2 = 2.
    EXPECT_LE(gallery->getItemCount(), 3);
    gallery->arrangeChildren();
    EXPECT_EQ(gallery->getItemCount(), 2);
}

} // namespace
