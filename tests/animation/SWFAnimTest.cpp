// The SWF animation widget over small animation files.
#include "AnimationTestSupport.h"
#include "KeyframeTestSupport.h"

#include "animation/SWFAnim.h"
#include "core/EventDispatcher.h"
#include "resources/ImageManager.h"
#include "support/StdoutCapture.h"
#include "ui/JImage.h"
#include "ui/XmlDocumentCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// An animation file of `frames` empty frames at the given "FPS" text (none
// for an empty text).
std::string framesFile(int frames, const std::string& fps)
{
    // The frames are named f0, f1 and so on, so a test can match a widget to its index.
    std::string text = "<Animation>";
    if (!fps.empty())
        text += "<FPS>" + fps + "</FPS>";
    text += "<Frames>";
    for (int i = 0; i < frames; ++i)
        text += "<Frame id=\"f" + std::to_string(i) + "\"/>";
    return text + "</Frames></Animation>";
}

class SWFAnimTest : public ::testing::Test {
protected:
    // Writes the animation below the aspect folder and loads a widget from an element that names
    // it. The file has to exist before loadFromXml runs. Tests that load a second animation pass
    // another path, so that it is not mixed up with the first.
    std::unique_ptr<SWFAnim> load(const std::string& file, const std::string& events = std::string(),
                                  const std::string& ani = "anim/a.xml")
    {
        stage.writeFile(ani, file);
        XmlFragment fragment("<SWFAnim name=\"swf\" ani=\"" + ani + "\">" + events + "</SWFAnim>");
        auto swf = std::make_unique<SWFAnim>();
        swf->loadFromXml("screen.xml", fragment.element());
        return swf;
    }
    // The indexes of the visible frame children.
    static std::vector<size_t> visibleFrames(const SWFAnim& swf)
    {
        // Returns a list rather than one index, so that a test also notices two frames visible at
        // once, or none.
        std::vector<size_t> out;
        for (size_t i = 0; i < swf.getFrameCount(); ++i)
            if (swf.getFrameWidget(i)->isVisible())
                out.push_back(i);
        return out;
    }

    // Built anew for each test, since the framework creates a fresh fixture every time; pictures
    // and files do not carry over.
    ScreenStage stage;
};

} // namespace

TEST_F(SWFAnimTest, ShowsTheFrameOfTheElapsedTimeAndLoops)
{
    auto swf = load(framesFile(10, "10"));
    ASSERT_EQ(swf->getFrameCount(), 10u);
    EXPECT_EQ(swf->getChildren().size(), 10u);
    EXPECT_EQ(swf->getFrameWidget(3)->getName(), "f3");
    // The first frame is visible right after loading, before any update.
    EXPECT_EQ(visibleFrames(*swf), (std::vector<size_t>{0}));
    // Twenty steps of 0.05 seconds make one second, exactly one pass of ten frames at ten a
    // second. Step 19 stands at 0.95 seconds, which is frame 9, and step 20 wraps to frame 0.
    for (int i = 1; i <= 20; ++i) {
        swf->update(secs(0.05));
        ASSERT_EQ(visibleFrames(*swf).size(), 1u) << i;
        if (i == 19) {
            EXPECT_EQ(visibleFrames(*swf).front(), 9u);
        }
    }
    EXPECT_EQ(visibleFrames(*swf), (std::vector<size_t>{0}));

    auto skipping = load(framesFile(10, "10"), "", "anim/b.xml");
    std::vector<size_t> shown;
    // Larger steps skip frames: 0.25 seconds are 2.5 frames, so the positions 2.5, 5, 7.5 and 10
    // show frames 2, 5, 7 and, wrapped, 0.
    for (int i = 0; i < 4; ++i) {
        skipping->update(secs(0.25));
        shown.push_back(visibleFrames(*skipping).front());
        EXPECT_EQ(visibleFrames(*skipping).size(), 1u);
    }
    EXPECT_EQ(shown, (std::vector<size_t>{2, 5, 7, 0}));
    std::string line;
    skipping->describe(line);
    EXPECT_EQ(line, " frame=0/10");
}

// Four frames at four a second advance one frame with each update, to the shares 0.25, 0.5 and
// 0.75 before the wrap. So "e_start", whose percent defaults to 0, comes with the first update,
// "e_half" with the second and "e_six" with the third.
TEST_F(SWFAnimTest, EventsFireOnTheFirstPassOnly)
{
    const std::string events = R"(<Event id="e_half" percent="0.5">{"k":1}</Event><Event id="e_six" percent="0.6"/>)"
                               R"(<Event id="e_end" percent="1"/><Event id="e_start"/><Event percent="0"/>)";
    auto swf = load(framesFile(4, "4"), events);
    EXPECT_EQ(swf->getEvents().size(), 4u); // the one without id is dropped
    RecordingListener listener({"e_half", "e_six", "e_end", "e_start"});
    std::vector<std::vector<std::string>> perUpdate;
    for (int i = 0; i < 12; ++i) {
        // Marks where this update's events begin, so that the list can be cut into one part per
        // update.
        size_t before = listener.seen.size();
        swf->update(secs(0.25));
        perUpdate.emplace_back(listener.seen.begin() + static_cast<long>(before), listener.seen.end());
    }
    // Frames 1, 2, 3, 0, 1, ...; "e_start" in the first update.
    EXPECT_EQ(perUpdate[0], (std::vector<std::string>{"e_start"}));
    EXPECT_EQ(perUpdate[1], (std::vector<std::string>{R"(e_half { "k" : 1 })"}));
    EXPECT_EQ(perUpdate[2], (std::vector<std::string>{"e_six"}));
    // Twelve updates are three passes, but nothing is added after the first. "e_end" is missing as
    // well: the position wraps to 0 before the share reaches 1.
    EXPECT_EQ(listener.seen.size(), 3u);
    for (void* sender : listener.senders)
        EXPECT_EQ(sender, static_cast<Widget*>(swf.get()));
}

TEST_F(SWFAnimTest, FramesPerSecondThatIsNoPositiveNumberAdvancesAtThirty)
{
    for (const char* fps : {"0", "-10", "nan", "inf", "-inf"}) {
        SCOPED_TRACE(fps);
        auto swf = load(framesFile(4, fps), R"(<Event id="e_zero"/><Event id="e_late" percent="0.25"/>)",
                        std::string("anim/fps_") + fps + ".xml");
        // Made before the first update, because that update already raises "e_zero".
        RecordingListener listener({"e_zero", "e_late"});
        swf->update(secs(0.05)); // 1.5 frames at 30 a second
        EXPECT_EQ(visibleFrames(*swf), (std::vector<size_t>{1}));
        // Twenty more updates of 1.5 frames each run through the four frames several times.
        // Exactly one stays visible, and "e_late" is still not raised although its share is
        // passed.
        for (int i = 0; i < 20; ++i) {
            swf->update(secs(0.05));
            EXPECT_EQ(visibleFrames(*swf).size(), 1u);
        }
        EXPECT_EQ(listener.seen, (std::vector<std::string>{"e_zero"}));
    }
}

// Builds nested nodes from one file and checks their pictures, parents and placement. Matrix
// numbers may be separated by commas, spaces or semicolons. A node whose texture is refused or
// missing is still built, only without a picture.
TEST_F(SWFAnimTest, NodesTexturesAndMatrices)
{
    ScalingImage* blade = stage.addPicture("anim/blade.png", 40, 10);
    stage.addPicture("anim/hub.png", 8, 8);
    const std::string file =
        R"(<Animation><FPS>12</FPS><Frames><Frame id="a">)"
        R"(<Node name="n1" texture="blade.png" matrix="1,0,0,1,10,20" color="80ff0000">)"
        R"(<Node name="inner" texture="../../x.png" matrix="0 1 -1 0 0 0"><Node name="deep"/></Node></Node>)"
        R"(<Node name="n2" texture="blade.png" matrix="-1;0;0;-1;0;0"/>)"
        R"(<Node name="n3" texture="missing.png" matrix="2 0 0"/>)"
        R"(<Node name="n4" texture="hub.png" matrix="0,2,-2,0,0,0"/>)"
        R"(</Frame></Frames></Animation>)";
    ImageManager& cache = *stage.app().getImageManager();
    // Read before loading, so that the checks measure only what the animation adds and later gives
    // back.
    unsigned before = cache.getReferenceCount("anim/blade.png");
    StdoutCapture capture;
    // The layout file's folder is the base of textures.
    stage.writeFile("anim/a.xml", file);
    XmlFragment fragment(R"(<SWFAnim ani="a.xml"/>)");
    auto swf = std::make_unique<SWFAnim>();
    swf->loadFromXml("anim/screen.xml", fragment.element());
    std::string log = capture.finish();

    // Two nodes use this picture, but the count rises by one: the animation holds one reference
    // for each picture, not for each node.
    EXPECT_EQ(cache.getReferenceCount("anim/blade.png"), before + 1);
    EXPECT_EQ(cache.getReferenceCount("anim/hub.png"), 1u);
    // Counts the log lines about paths outside the data folder. Only "../../x.png" may cause one;
    // the missing picture must not.
    size_t refused = 0;
    for (size_t at = log.find("leaves the data folder"); at != std::string::npos;
         at = log.find("leaves the data folder", at + 1))
        ++refused;
    EXPECT_EQ(refused, 1u) << log;

    Widget* frame = swf->getFrameWidget(0);
    ASSERT_NE(frame, nullptr);
    // Searches nested nodes too, and gives null when the name is absent or belongs to a widget
    // that is not a JImage.
    auto node = [&](const char* name) { return dynamic_cast<JImage*>(frame->findChild(name, true)); };
    ASSERT_NE(node("n1"), nullptr);
    EXPECT_EQ(node("n1")->getImage(), blade);
    EXPECT_EQ(node("n1")->getColor(), 0x80ff0000u);
    EXPECT_FLOAT_EQ(node("n1")->getFrame().width, 40.0f);
    EXPECT_EQ(node("inner")->getImage(), nullptr); // refused, and its nested node still built
    ASSERT_NE(node("deep"), nullptr);
    EXPECT_EQ(node("deep")->getParent(), node("inner"));
    EXPECT_EQ(node("n3")->getImage(), nullptr);

    struct Case {
        const char* name;
        float x, y, degrees, sx, sy;
    };
    // Scale and angle are taken out of the matrix. For "n4", 0,2,-2,0 has columns of length 2, so
    // the scale is 2 and the turn 90 degrees. For "n2", two negative ones are read as a turn of
    // 180 and not as a negative scale.
    const Case cases[] = {
        {"n1", 10, 20, 0, 1, 1},
        {"inner", 0, 0, 90, 1, 1},
        {"n2", 0, 0, 180, 1, 1},
        {"n3", 0, 0, 0, 1, 1}, // fewer than six numbers: identity
        {"n4", 0, 0, 90, 2, 2}, // scaled and turned: no arcsine, still 90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JImage* n = node(c.name);
        ASSERT_NE(n, nullptr);
        EXPECT_FLOAT_EQ(n->getPosition().x, c.x);
        EXPECT_FLOAT_EQ(n->getPosition().y, c.y);
        EXPECT_NEAR(n->getRotation().getDegrees(), c.degrees, 1e-3);
        EXPECT_NEAR(n->getScale().x, c.sx, 1e-5);
        EXPECT_NEAR(n->getScale().y, c.sy, 1e-5);
        EXPECT_EQ(n->getPivot(), ofPoint(0, 0, 0));
    }

    // Destroying the widget returns its references; the node pointers found above are invalid from
    // here on.
    swf.reset();
    EXPECT_EQ(cache.getReferenceCount("anim/blade.png"), before);
    EXPECT_EQ(cache.getReferenceCount("anim/hub.png"), 0u);

    // Matrices that no arcsine serves: the rotation stays finite.
    for (std::vector<float> m : {std::vector<float>{3, 0, 4, 1, 0, 0}, std::vector<float>{NAN, 0, 2, 1, 0, 0},
                                 std::vector<float>{0, 0, INFINITY, 0, 0, 0}}) {
        // An arcsine of a value outside -1 to 1, or of not-a-number, is itself not a number. The
        // angle must still come out finite and within 0 to 360, with 360 excluded.
        float degrees = swfNodeTransform(m).degrees;
        EXPECT_TRUE(std::isfinite(degrees));
        EXPECT_GE(degrees, 0.0f);
        EXPECT_LT(degrees, 360.0f);
    }
}

TEST_F(SWFAnimTest, MissingFilesRefusedPathsAndBounds)
{
    struct Case {
        const char* what;
        std::string ani;
        std::string file; // written as anim/a.xml when not empty
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", "anim/none.xml", "", nullptr},
        {"no frames", "anim/a.xml", "<Animation><FPS>5</FPS></Animation>", nullptr},
        {"not XML", "anim/a.xml", "<Animation><Frames>", nullptr},
        {"outside the data folder", "../../etc/a.xml", "", "animation ../../etc/a.xml leaves the data folder"},
        {"absolute", "/../a.xml", "", "leaves the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases without content of their own get a good file with three frames here, so an empty
        // result comes from the path they name and not from a lack of files.
        stage.writeFile("anim/a.xml", c.file.empty() ? framesFile(3, "") : c.file);
        // The same path is rewritten for each case, so a document parsed for an earlier one must
        // not be served again.
        XmlDocumentCache::purge();
        StdoutCapture capture;
        XmlFragment fragment("<SWFAnim ani=\"" + c.ani + "\"><Image name=\"own\"/></SWFAnim>");
        SWFAnim swf;
        swf.loadFromXml("screen.xml", fragment.element());
        std::string log = capture.finish();
        EXPECT_EQ(swf.getFrameCount(), 0u);
        EXPECT_EQ(swf.getChildren().size(), 1u); // only its own child
        // With no frames there is nothing to wrap around, and the update must cope with a count of
        // zero.
        swf.update(secs(1));
        if (c.logged != nullptr) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
    }

    // 100 nested levels: 32 built, one line.
    std::string deep = "<Animation><Frames><Frame>";
    for (int i = 0; i < 100; ++i)
        deep += "<Node name=\"n" + std::to_string(i) + "\">";
    for (int i = 0; i < 100; ++i)
        deep += "</Node>";
    deep += "</Frame><Frame>" + std::string("<Node><Node/></Node>") + "</Frame></Frames></Animation>";
    StdoutCapture capture;
    auto swf = load(deep, "", "anim/deep.xml");
    std::string log = capture.finish();
    Widget* frame = swf->getFrameWidget(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->findChild("n31", true), nullptr);
    // Levels are counted from n0, so n31 is the thirty-second and last one built.
    EXPECT_EQ(frame->findChild("n32", true), nullptr);
    // The second frame starts its own depth count and is built as usual after the first was cut
    // short.
    EXPECT_EQ(swf->getFrameWidget(1)->getChildren().size(), 1u);
    size_t first = log.find("nested deeper than 32 levels");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("nested deeper than 32 levels", first + 1), std::string::npos) << log;
}

// The limit covers the whole file, not a single frame: the first frame uses 12000 nodes, which
// leaves 8000 of the second frame's 12000. The frame widgets themselves do not count towards it.
TEST_F(SWFAnimTest, OneFileBuildsAtMostTwentyThousandNodes)
{
    std::string many = "<Animation><Frames><Frame>";
    for (int i = 0; i < 12000; ++i)
        many += "<Node/>";
    many += "</Frame><Frame>";
    for (int i = 0; i < 12000; ++i)
        many += "<Node/>";
    many += "</Frame></Frames></Animation>";
    StdoutCapture capture;
    auto swf = load(many, "", "anim/many.xml");
    std::string log = capture.finish();
    ASSERT_EQ(swf->getFrameCount(), 2u);
    EXPECT_EQ(swf->getFrameWidget(0)->getChildren().size(), 12000u);
    EXPECT_EQ(swf->getFrameWidget(1)->getChildren().size(), 8000u);
    size_t first = log.find("more than 20000 nodes");
    EXPECT_NE(first, std::string::npos) << log;
    // Thousands of nodes are dropped, but the log names the limit once.
    EXPECT_EQ(log.find("more than 20000 nodes", first + 1), std::string::npos);
}
