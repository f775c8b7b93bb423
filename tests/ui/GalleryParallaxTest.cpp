// The toolbar highlight, the gallery's dot row over the carousel, and
// the parallax controller's items.
#include "UiTestSupport.h"

#include "menus/GalleryWidget.h"
#include "resources/ImageManager.h"
#include "support/DrawRecorder.h"
#include "support/SizedImage.h"
#include "support/StdoutCapture.h"
#include "menus/GalleryControl.h"
#include "ui/IParallaxSource.h"
#include "ui/JButton.h"
#include "ui/ParallaxController.h"
#include "ui/ToolbarButton.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes the two press animation files that JButton names, as controllers without any animation
// that do not start by themselves. Both button rigs call this before they build a button.
void writePressAnimationFiles(UiEnvironment& env)
{
    env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
    env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
}

// A toolbar button 80 × 40 at `origin` in a root, read from XML with the
// given "tap" (none when null), its face a picture of its size.
struct ToolbarRig {
    // Builds the button in the order a layout would: attributes first, then the face, then the
    // parent, and only then the appearance. The caller's environment must outlive the rig, because
    // the layout files and the image manager belong to it.
    ToolbarRig(UiEnvironment& env, const ofPoint& origin, const char* tap = "tb/tap.png")
    {
        writePressAnimationFiles(env);
        // At 100 × 60 the highlight is larger than the 80 × 40 button, so it sticks out by 10 on
        // each side when centred.
        env.application().getImageManager()->addImage("tb/tap.png", std::make_unique<SizedImage>(100, 60, "tap"));
        root.setFrame(ofRectangle(0, 0, 400, 300));
        TiXmlElement element("ToolbarButton");
        element.SetAttribute("x", static_cast<int>(origin.x));
        element.SetAttribute("y", static_cast<int>(origin.y));
        element.SetAttribute("width", 80);
        element.SetAttribute("height", 40);
        // The attribute is left out altogether for null, which is different from an empty value:
        // it lets the button fall back to its default picture.
        if (tap != nullptr)
            element.SetAttribute("tap", tap);
        button = new ToolbarButton("tool");
        button->loadFromXml("t/toolbar.xml", &element);
        button->setOwnedByParent(true);
        button->setImage(&face);
        root.addChild(button, 100, true);
        root.willAppear();
        root.didAppear();
        centre = ofPoint(origin.x + 40, origin.y + 20);
    }
    // Renders one fresh frame and returns the picture names in drawing order, so a name further
    // back in the list was painted on top. Clearing first keeps earlier frames out of the result.
    std::vector<std::string> drawnNames()
    {
        recorder.clear();
        root.render();
        std::vector<std::string> names;
        for (const DrawRecorder::Drawn& drawn : recorder.drawn())
            names.push_back(drawn.name);
        return names;
    }
    // Advances by 20 ms a frame, so 15 frames make 300 ms.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            root.update(JTime::fromMilliseconds(20));
    }

    // The order of these members matters. They are destroyed from the bottom up, so root and its
    // button go while the face picture, which the button holds by plain pointer, still exists.
    DrawRecorder recorder;
    SizedImage face{80, 40, "face"};
    Widget root;
    // Owned by root; this pointer is for access only.
    ToolbarButton* button = nullptr;
    ofPoint centre;
};

} // namespace

TEST(ToolbarButton, HighlightBehindTheButtonWhilePressedAndBriefly)
{
    UiEnvironment env;
    // The second origin is away from zero, which catches a highlight placed in the wrong
    // coordinate space: at (0, 0) local and world positions would look alike.
    for (const ofPoint& origin : {ofPoint(0, 0), ofPoint(120, 70)}) {
        ToolbarRig rig(env, origin);
        EXPECT_EQ(rig.drawnNames(), std::vector<std::string>{"face"});

        ASSERT_TRUE(rig.root.touchDown(rig.centre));
        // The frame is recorded by hand here because the test needs the world rectangles, which
        // drawnNames() drops.
        rig.recorder.clear();
        rig.root.render();
        std::vector<DrawRecorder::Drawn> drawn = rig.recorder.drawn();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].name, "tap");
        // The picture is centred on the button: (100 - 80) / 2 = 10 and (60 - 40) / 2 = 10 beyond
        // its edges. For the origin (120, 70) this gives (110, 60, 100, 60).
        EXPECT_EQ(drawn[0].world, ofRectangle(origin.x - 10, origin.y - 10, 100, 60));
        EXPECT_EQ(drawn[1].name, "face");
        std::string line;
        rig.button->describe(line);
        EXPECT_NE(line.find(" tap=1"), std::string::npos) << line;

        rig.root.touchUp(rig.centre);
        // After the release the highlight stays for 300 ms: it is still there after 14 frames, or
        // 280 ms, and gone with the 15th.
        rig.frames(14);
        EXPECT_EQ(rig.drawnNames(), (std::vector<std::string>{"tap", "face"})) << origin.x;
        rig.frames(1);
        EXPECT_EQ(rig.drawnNames(), std::vector<std::string>{"face"}) << origin.x;

        // A release outside hides it at once.
        ASSERT_TRUE(rig.root.touchDown(rig.centre));
        // The point is inside the root but outside the button at both origins, so the release
        // reaches the tree without counting as a tap.
        rig.root.touchUp(ofPoint(390, 290));
        EXPECT_EQ(rig.drawnNames(), std::vector<std::string>{"face"});
        EXPECT_FALSE(rig.button->isTapShown());
    }
}

TEST(ToolbarButton, DefaultNameCodeMadeButtonsAndRefusedNames)
{
    UiEnvironment env;
    {
        ToolbarRig rig(env, ofPoint(0, 0), nullptr);
        EXPECT_EQ(rig.button->getTapImagePath(), ToolbarButton::kDefaultTapImage);
    }
    // A button made in code does not pass through loadFromXml(), so it has no highlight path, not
    // even the default one. A press then draws the face alone.
    ToolbarButton made("made");
    SizedImage face(80, 40, "face");
    made.setFrame(ofRectangle(0, 0, 80, 40));
    made.setImage(&face);
    made.willAppear();
    EXPECT_EQ(made.getTapImagePath(), "");
    DrawRecorder recorder;
    EXPECT_TRUE(made.touchDown(ofPoint(40, 20)));
    made.render();
    ASSERT_EQ(recorder.drawn().size(), 1u);
    EXPECT_EQ(recorder.drawn()[0].name, "face");

    // The names leave the folder in three ways: by climbing at once, by climbing after a leading
    // slash, and by entering one folder and climbing two. The last would pass a check of the
    // beginning alone.
    for (const char* name : {"../../etc/x.png", "/../x.png", "a/../../x.png"}) {
        // Capturing starts before the rig is built, because the refusal is logged while the button
        // loads its XML.
        StdoutCapture capture;
        ToolbarRig rig(env, ofPoint(0, 0), name);
        std::string log = capture.finish();
        EXPECT_EQ(rig.button->getTapImagePath(), "") << name;
        EXPECT_NE(log.find("highlight picture " + std::string(name) + " leaves the data folder"), std::string::npos)
            << log;
        // A refused highlight must not cost the button its touches: it is still pressed and drawn,
        // just without the picture behind it.
        ASSERT_TRUE(rig.root.touchDown(rig.centre));
        EXPECT_EQ(rig.drawnNames(), std::vector<std::string>{"face"});
    }
}

namespace {

// A root 400 wide holding a carousel with `pages` items and a gallery
// control over it (prev and next 30 × 20, dots 10 × 10, "offset" 4).
struct GalleryRig {
    // Tests pass a different `scroll` to break the link to the gallery, or a different `prev` to
    // break one part of the row. The rows and links are ready when the constructor returns, since
    // it also runs the appearance.
    GalleryRig(UiEnvironment& env, int pages, const std::string& scroll = "../gallery",
               const std::string& prev = "g/prev.xml")
    {
        writePressAnimationFiles(env);
        env.writeLayout("g/prev.xml", "<Button width=\"30\" height=\"20\"/>");
        env.writeLayout("g/next.xml", "<Button width=\"30\" height=\"20\"/>");
        env.writeLayout("g/dot.xml", "<Widget width=\"10\" height=\"10\"><Widget name=\"on\"/><Widget name=\"off\"/>"
                                     "</Widget>");
        // The counter gives each rig a layout file of its own, so two rigs in one environment do
        // not overwrite or reuse each other's pages.
        static int files = 0;
        std::string file = "gallery" + std::to_string(++files) + ".xml";
        std::string pageXml;
        for (int i = 0; i < pages; ++i)
            pageXml += "<Widget name=\"page" + std::to_string(i) + "\"/>";
        env.writeLayout(file, "<Widget width=\"400\" height=\"300\"><GalleryWidget name=\"gallery\" width=\"400\" "
                              "height=\"200\">" + pageXml + "</GalleryWidget><GalleryControl name=\"control\" y=\"250\" "
                              "scroll=\"" + scroll + "\" offset=\"4\" dot=\"g/dot.xml\" prev=\"" + prev + "\" "
                              "next=\"g/next.xml\"/></Widget>");
        root.loadXmlFile(file);
        // Both pointers are borrowed from the tree under root. They are null if the layout did not
        // yield the expected class, and must not be used once the widget is removed.
        gallery = dynamic_cast<GalleryWidget*>(root.findChild("gallery", false));
        control = dynamic_cast<GalleryControl*>(root.findChild("control", false));
        root.willAppear();
        root.didAppear();
    }
    // Which dots show "on" ("1") and which "off" ("0").
    std::string lit() const
    {
        std::string out;
        // A dot counts as on or off only if exactly one of its two pictures is visible. Both or
        // neither gives "?", so a half-switched dot fails the comparison.
        for (const auto& dot : control->getDots()) {
            bool on = dot->findChild("on", false)->isVisible();
            bool off = dot->findChild("off", false)->isVisible();
            out += on && !off ? "1" : !on && off ? "0" : "?";
        }
        return out;
    }

    // Frames until the row has settled on an item.
    void settle()
    {
        // At least two frames run, so that a snap which starts only in an update is not missed.
        // The limit of 200 frames, 4 seconds of game time, keeps a snap that does not end from
        // hanging the test.
        for (int i = 0; i < 200 && (gallery->isSnapping() || i < 2); ++i)
            root.update(JTime::fromMilliseconds(20));
    }
    // Waits for the row to settle, so the index and the dots can be checked straight after the
    // call.
    void click(JButton* button)
    {
        button->performClick();
        settle();
    }

    Widget root;
    GalleryWidget* gallery = nullptr;
    GalleryControl* control = nullptr;
};

} // namespace

TEST(GalleryControl, RowOfPrevDotsAndNextFollowsTheGallery)
{
    UiEnvironment env;
    env.application().createConfig();
    GalleryRig rig(env, 4);
    ASSERT_TRUE(rig.control->isVisible());
    ASSERT_EQ(rig.control->getDots().size(), 4u);
    EXPECT_EQ(rig.control->getPrevButton()->getFrame(), ofRectangle(0, 0, 30, 20));
    // The 30 wide prev button and the offset 4 put the first dot at 34, and each further dot is 10
    // + 4 = 14 on. Their y is (20 - 10) / 2 = 5, centred against the buttons.
    const float dotX[] = {34, 48, 62, 76};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.control->getDots()[i]->getFrame(), ofRectangle(dotX[i], 5, 10, 10)) << i;
        EXPECT_EQ(rig.control->getDots()[i]->getName(), "dot_" + std::to_string(i));
    }
    // The last dot ends at 86, and the offset brings the next button to 90. The row is thus 120
    // wide, and its x in the 400 wide parent is (400 - 120) / 2 = 140.
    EXPECT_EQ(rig.control->getNextButton()->getFrame(), ofRectangle(90, 0, 30, 20));
    // Centred in its parent, its y kept.
    EXPECT_EQ(rig.control->getFrame(), ofRectangle(140, 250, 120, 20));
    EXPECT_EQ(rig.lit(), "1000");

    rig.click(rig.control->getNextButton());
    rig.click(rig.control->getNextButton());
    EXPECT_EQ(rig.lit(), "0010");
    std::string line;
    rig.control->describe(line);
    EXPECT_EQ(line, " index=2");

    // This reaches the last item. One more click on next must stay there rather than wrap round to
    // the first.
    rig.click(rig.control->getNextButton());
    EXPECT_EQ(rig.gallery->getCurrentIndex(), 3);
    rig.click(rig.control->getNextButton());
    EXPECT_EQ(rig.gallery->getCurrentIndex(), 3);
    rig.click(rig.control->getPrevButton());
    EXPECT_EQ(rig.gallery->getCurrentIndex(), 2);
    EXPECT_EQ(rig.lit(), "0010");

    // The row is built afresh at each appearance; the gallery comes back on
    // the item it showed when it disappeared.
    for (int i = 0; i < 3; ++i) {
        // Three rounds make leftovers add up: a row that was not taken down would push the counts
        // below past 4 dots and past 6 children, which are the dots and the two buttons.
        rig.root.willDisappear();
        rig.root.didDisappear();
        rig.root.willAppear();
    }
    EXPECT_EQ(rig.control->getDots().size(), 4u);
    EXPECT_EQ(rig.control->getChildren().size(), 6u);
    EXPECT_EQ(rig.lit(), "0010");
}

TEST(GalleryControl, NoPagesNoGalleryAndRefusedRowFiles)
{
    UiEnvironment env;
    {
        // Without items the next button takes the place of the first dot, 30 + 4 = 34. The
        // progress must still be a usable number, 0 in x, although there is no range to divide by.
        GalleryRig rig(env, 0);
        EXPECT_TRUE(rig.control->getDots().empty());
        EXPECT_EQ(rig.control->getNextButton()->getFrame().x, 34.0f);
        EXPECT_EQ(rig.gallery->getParallaxProgress(), ofPoint(0, 0.5f, 0));
    }
    {
        GalleryRig rig(env, 3, "../missing");
        EXPECT_FALSE(rig.control->isVisible());
        EXPECT_EQ(rig.control->getGallery(), nullptr);
        // With no gallery to act on, a click from a null button and an update must both pass
        // without a crash.
        rig.control->buttonClicked(nullptr);
        rig.root.update(JTime::fromMilliseconds(20));
    }
    {
        // This path does lead to a widget, the control's parent, but that is not a gallery. The
        // row has to check the type and hide, just as for a path that leads nowhere.
        GalleryRig rig(env, 3, "..");
        EXPECT_FALSE(rig.control->isVisible());
    }
    {
        StdoutCapture capture;
        GalleryRig rig(env, 2, "../gallery", "../../../x.xml");
        std::string log = capture.finish();
        EXPECT_NE(log.find("gallery row file ../../../x.xml leaves the layout folder"), std::string::npos) << log;
        // The "prev" part is missing: the dots start at the offset.
        EXPECT_EQ(rig.control->getDots()[0]->getFrame().x, 4.0f);
        // The button object exists even though its file was refused, with zero width, so callers
        // can still use getPrevButton().
        EXPECT_EQ(rig.control->getPrevButton()->getFrame().width, 0.0f);
    }
}

// Building a dot would build the row inside it, whose dots come from the same file, and so on
// without end. The inner row must notice that it is being built from a row's files and hide.
TEST(GalleryControl, RowFilesHoldingARowAreNotBuiltAgain)
{
    UiEnvironment env;
    // A dot whose file holds a gallery and a row over it built from the same dot file.
    env.writeLayout("g/loop_dot.xml", "<Widget width=\"10\" height=\"10\"><Widget name=\"on\"/><Widget name=\"off\"/>"
                                      "<GalleryWidget name=\"gallery\"><Widget/></GalleryWidget>"
                                      "<GalleryControl name=\"inner\" scroll=\"../gallery\" dot=\"g/loop_dot.xml\"/>"
                                      "</Widget>");
    env.writeLayout("loop.xml", "<Widget width=\"400\" height=\"300\"><GalleryWidget name=\"gallery\"><Widget/><Widget/>"
                                "</GalleryWidget><GalleryControl name=\"control\" scroll=\"../gallery\" "
                                "dot=\"g/loop_dot.xml\"/></Widget>");
    Widget root;
    root.loadXmlFile("loop.xml");
    // The capture begins after loading, because the row files are read at the appearance, and that
    // is where the message is written.
    StdoutCapture capture;
    root.willAppear();
    std::string log = capture.finish();
    auto* control = dynamic_cast<GalleryControl*>(root.findChild("control", false));
    ASSERT_EQ(control->getDots().size(), 2u);
    Widget* inner = control->getDots()[0]->findChild("inner", false);
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->isVisible());
    EXPECT_NE(log.find("inside the row files of another gallery row"), std::string::npos) << log;
    // Once built, the row works as any other.
    root.willAppear();
    // The second build proves that the guard against nesting was lifted after the first, and that
    // the old dots were replaced: two again, not four.
    EXPECT_EQ(control->getDots().size(), 2u);
}

TEST(GalleryControl, GalleryRemovedWhileShown)
{
    UiEnvironment env;
    GalleryRig rig(env, 3);
    // From here on rig.gallery must not be used. That is why the test calls performClick()
    // directly: rig.click() would go through settle(), which reads the gallery.
    rig.root.removeChild(rig.gallery);
    rig.root.update(JTime::fromMilliseconds(20));
    EXPECT_EQ(rig.control->getGallery(), nullptr);
    rig.control->getNextButton()->performClick();
    // The click changes nothing and the dots keep their last state, the first one on.
    EXPECT_EQ(rig.lit(), "100");
}

namespace {

// A parallax source whose progress the test sets.
class FakeSource : public Widget, public IParallaxSource {
public:
    explicit FakeSource(const std::string& name) : Widget(name) {}
    ofPoint getParallaxProgress() override { return progress; }
    // Starts in the middle, so an item running from 0 to -100 is expected at -50.
    ofPoint progress{0.5f, 0.5f, 0.0f};
};

// A root with a source and a controller whose items the test gives as XML. Targets are added later
// with add(), so a test can decide whether they exist before or after the lookup.
struct ParallaxRig {
    explicit ParallaxRig(UiEnvironment& env, const std::string& items, const std::string& source = "../source")
    {
        static int files = 0;
        std::string file = "parallax" + std::to_string(++files) + ".xml";
        // An entry with an empty path comes first on purpose: it must be passed over for the
        // second one to be found.
        env.writeLayout(file, "<ParallaxController name=\"parallax\">" + items + "<Source path=\"\"/><Source path=\"" +
                                  source + "\"/></ParallaxController>");
        root.setFrame(ofRectangle(0, 0, 400, 300));
        fake = new FakeSource("source");
        fake->setOwnedByParent(true);
        root.addChild(fake, 0, true);
        controller = new ParallaxController("parallax");
        controller->setOwnedByParent(true);
        controller->loadXmlFile(file);
        root.addChild(controller, 0, true);
    }
    // Adds a 10 × 10 widget that root owns. The returned pointer is good until the widget is
    // removed from root.
    Widget* add(const std::string& name, const ofPoint& at)
    {
        auto* widget = new Widget(name);
        widget->setOwnedByParent(true);
        widget->setFrame(ofRectangle(at.x, at.y, 10, 10));
        root.addChild(widget, 0, true);
        return widget;
    }
    void frame() { root.update(JTime::fromMilliseconds(20)); }

    Widget root;
    FakeSource* fake = nullptr;
    ParallaxController* controller = nullptr;
};

} // namespace

TEST(ParallaxController, ItemsSitBetweenTheirEndsByProgress)
{
    UiEnvironment env;
    ParallaxRig rig(env, "<Item path=\"../xy\" from_x=\"0\" from_y=\"0\" to_x=\"-100\" to_y=\"40\"/>"
                         "<Item path=\"../x\" to_x=\"-100\" to_y=\"40\" mode=\"x\"/>"
                         "<Item path=\"../none\" to_x=\"-100\" to_y=\"40\" mode=\"\"/>"
                         "<Item path=\"\" to_x=\"5\"/>");
    // Four items were written, but the one with an empty path is dropped at loading.
    ASSERT_EQ(rig.controller->getItems().size(), 3u);
    Widget* xy = rig.add("xy", ofPoint(7, 7));
    Widget* x = rig.add("x", ofPoint(7, 7));
    Widget* none = rig.add("none", ofPoint(7, 9));
    rig.root.willAppear();
    rig.frame();
    // At progress 0.5 the item is halfway: 0 + 0.5 × (-100 - 0) = -50 and 0 + 0.5 × (40 - 0) = 20.
    // Without a "mode" both axes move; "x" keeps the y of 7, and an empty mode keeps both. The
    // start may be left out and then counts as 0.
    EXPECT_EQ(xy->getPosition(), ofPoint(-50, 20, 0));
    EXPECT_EQ(x->getPosition(), ofPoint(-50, 7, 0));
    EXPECT_EQ(none->getPosition(), ofPoint(7, 9, 0));
    // Progress outside the range extrapolates.
    rig.fake->progress = ofPoint(2, -1, 0);
    rig.frame();
    // The same formula without clamping: 2 × -100 = -200 and -1 × 40 = -40.
    EXPECT_EQ(xy->getPosition(), ofPoint(-200, -40, 0));
}

TEST(ParallaxController, MissingTargetsAreLookedUpAgainAndBadSourcesMoveNothing)
{
    UiEnvironment env;
    ParallaxRig rig(env, "<Item path=\"../late\" to_x=\"-100\" to_y=\"40\"/>");
    rig.root.willAppear();
    rig.frame();
    // Targets are looked up in willAppear() and not in each frame, so this late widget stays where
    // it was put until the root appears again.
    Widget* late = rig.add("late", ofPoint(3, 3));
    rig.frame();
    EXPECT_EQ(late->getPosition(), ofPoint(3, 3, 0));
    rig.root.willAppear();
    rig.frame();
    EXPECT_EQ(late->getPosition(), ofPoint(-50, 20, 0));

    // A target destroyed mid-run is skipped, and its successor found at the next appearance.
    rig.root.removeChild(late);
    rig.frame();
    // It bears the name of the removed target, yet the controller must not pick it up by itself
    // before the next appearance.
    Widget* successor = rig.add("late", ofPoint(3, 3));
    rig.frame();
    EXPECT_EQ(successor->getPosition(), ofPoint(3, 3, 0));
    rig.root.willAppear();
    rig.frame();
    EXPECT_EQ(successor->getPosition(), ofPoint(-50, 20, 0));

    // The source goes too: nothing moves, and nothing breaks.
    rig.root.removeChild(rig.fake);
    // Moves the item off its computed place first. A controller still running on the old progress
    // would bring it back to (-50, 20).
    successor->setPosition(1, 1);
    rig.frame();
    EXPECT_EQ(successor->getPosition(), ofPoint(1, 1, 0));

    // Here the source path leads to an ordinary Widget, which offers no progress. The controller
    // must treat it as having no source, and leave the target alone.
    ParallaxRig plain(env, "<Item path=\"../target\" to_x=\"-100\"/>", "../plain");
    Widget* target = plain.add("target", ofPoint(3, 3));
    plain.add("plain", ofPoint(0, 0));
    plain.root.willAppear();
    plain.frame();
    EXPECT_EQ(plain.controller->getSource(), nullptr);
    EXPECT_EQ(target->getPosition(), ofPoint(3, 3, 0));
}
