// The skeleton widget over the sample skeleton: scenarios, commands, keyed
// events, drawing through the vertex buffer and its life cycle.
#include "HeadlessFrame.h"
#include "support/BuildPaths.h"
#include "Spine/SkeletonWidget.h"
#include "Spine/runtime/AnimationState.h"
#include "Spine/runtime/Atlas.h"
#include "Spine/runtime/Skeleton.h"
#include "application/Application.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "graphics/OGLVertexBuffer.h"
#include "resources/ImageManager.h"
#include "support/DrawRecorder.h"
#include "support/NullDevice.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "graphics/ScreenScaler.h"

#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

// Hands out vertex buffers that really draw, so that the widget's quads reach the recorded GL
// calls. Each call makes a new buffer and the device keeps no pointer to it.
class BufferDevice : public NullDevice {
public:
    VertexBuffer* createVertexBuffer(unsigned capacity) override { return new OGLVertexBuffer(capacity); }
};

// Walk starts at once and loops; wave is queued to take over 2 seconds later.
const char* const kScenario = R"([{"id":"play","ani":"walk","loop":true},{"id":"add","ani":"wave","delay":2}])";

// A data root holding the sample bundle's resolution folders and skeleton,
// with room for more skeleton files.
class SkeletonWidgets : public HeadlessFrame {
protected:
    // The base comes first because it brings up the frame the rest draws into. Only the skeletons
    // folder is linked, while data itself is a real folder, so files a test writes there stay in
    // the temporary directory and don't land in the bundle. The call record is cleared last, so a
    // test starts from zero.
    void SetUp() override
    {
        HeadlessFrame::SetUp();
        Device::setInstance(new BufferDevice); // owned by Device
        Application::setInstance(&application);
        application.setDataRoot(dir.path());
        std::filesystem::create_directory_symlink((BuildPaths::bundleDir() + "/resolution"), dir.file("resolution"));
        std::filesystem::create_directories(dir.file("data"));
        std::filesystem::create_directory_symlink((BuildPaths::bundleDir() + "/data/skeletons"), dir.file("data/skeletons"));
        application.getImageManager()->setResolution(0, ImageResolution{"1024x768", 1.0f});
        ScreenScaler::instance().reset();
        GlCalls::get().reset();
    }

    void TearDown() override
    {
        ScreenScaler::instance().reset();
        // The application is a member of the fixture and dies after this, so the global pointer to
        // it has to be cleared now. Clearing the device deletes the one made in SetUp, while the
        // base's frame is still up.
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
        HeadlessFrame::TearDown();
    }

    // A widget loaded from its layout element.
    static std::unique_ptr<SkeletonWidget> load(const std::string& xml)
    {
        // The document is gone when this returns, so the widget is left with just what loadFromXml
        // took out of it.
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto widget = std::make_unique<SkeletonWidget>();
        widget->loadFromXml("test.xml", document.RootElement());
        return widget;
    }

    // The extra text goes inside the opening tag and must be whole attributes. The scenario is
    // pasted in as element text without escaping, so it can't contain "<" or "&".
    static std::unique_ptr<SkeletonWidget> hero(const std::string& scenario = kScenario,
                                                const std::string& extra = std::string())
    {
        return load(R"(<SkeletonWidget name="hero" atlas="skeletons/hero.atlas" data="data/skeletons/hero.json" )" +
                    extra + "><Scenario>" + scenario + "</Scenario></SkeletonWidget>");
    }

    static void step(SkeletonWidget& widget, double seconds, double stepSeconds = 0.05)
    {
        // The small margin keeps rounding in the summed time from adding a step: twenty additions
        // of 0.05 may end just under 1.0. A span that is no multiple of the step is rounded up to
        // the next whole one.
        for (double t = 0; t < seconds - 1e-9; t += stepSeconds)
            widget.update(JTime::fromSeconds(stepSeconds));
    }

    // Declared before the application so that it is destroyed after it, and the data root exists
    // for as long as the application does.
    TempDir dir;
    Application application;
};

// Receives one event name from the bus.
class Catcher : public EventListener {
public:
    explicit Catcher(const std::string& name) { subscribe(name); }
    // Returning false leaves the event unconsumed, so other listeners still get it. A missing text
    // is stored as an empty string, because building a string from a null pointer is undefined.
    bool onEvent(const Event& event) override
    {
        ++count;
        fromWidget = event.sender.object<Widget>();
        text = event.data.text() != nullptr ? event.data.text() : "";
        return false;
    }
    int count = 0;
    Widget* fromWidget = nullptr;
    std::string text;
};

} // namespace

TEST_F(SkeletonWidgets, ScenarioPosesTheArmAndQueuesTheWave)
{
    auto widget = hero();
    widget->willAppear();
    ASSERT_TRUE(widget->isLoaded());
    ASSERT_NE(widget->getVertexBuffer(), nullptr);
    EXPECT_EQ(widget->getCurrentAnimation(), "walk");

    // The arm quad as drawn, against the pose worked out by hand: the arm bone
    // sits at (10, 34), its picture spans x -6..6 and y -30..2 about it, and
    // walk turns it 120 degrees a second for the first half second.
    for (double time : {0.0, 0.25, 0.5}) {
        // The first pass draws the pose before any update; each later pass adds 0.25 seconds, so
        // the widget's clock matches the time in the list.
        SCOPED_TRACE(time);
        if (time > 0)
            step(*widget, 0.25);
        GlCalls::get().reset();
        widget->draw();
        const auto& draws = GlCalls::get().draws;
        ASSERT_EQ(draws.size(), 2u); // body and arm, then the additive glow
        // Six vertices for each quad: the body fills 0 to 5 and the arm starts at 6.
        ASSERT_EQ(draws[0].batch.size(), 12u);
        double angle = time * 120.0 * M_PI / 180.0;
        const float local[4][2] = {{-6, -30}, {-6, 2}, {6, 2}, {6, -30}};
        // A quad is sent as two triangles that share the edge between corners 1 and 3.
        const int order[6] = {0, 1, 3, 3, 2, 1};
        for (int i = 0; i < 6; ++i) {
            const float* corner = local[order[i]];
            // Turn the corner about the bone, then move it to the bone's place. The skeleton's y
            // points up and the screen's down, hence the minus sign. At time 0 corner 0 lands at
            // (10 - 6, -(34 - 30)) = (4, -4); at 0.25 the arm has turned 30 degrees and the same
            // corner is near (19.80, -5.02).
            double x = 10 + std::cos(angle) * corner[0] - std::sin(angle) * corner[1];
            double y = -(34 + std::sin(angle) * corner[0] + std::cos(angle) * corner[1]);
            EXPECT_NEAR(draws[0].batch[6 + i].x, x, 1e-3) << i;
            EXPECT_NEAR(draws[0].batch[6 + i].y, y, 1e-3) << i;
        }
    }
    // Adds up to 1.95 seconds, just short of the queued wave; the next two steps reach 2.05 and
    // pass it.
    step(*widget, 1.45);
    EXPECT_EQ(widget->getCurrentAnimation(), "walk");
    step(*widget, 0.1);
    EXPECT_EQ(widget->getCurrentAnimation(), "wave");
    std::string line;
    widget->describe(line);
    EXPECT_NE(line.find(" skeleton=data/skeletons/hero.json anim=wave time="), std::string::npos) << line;

    // The scenario runs again at the next appearance.
    widget->willDisappear();
    widget->didDisappear();
    EXPECT_FALSE(widget->isLoaded());
    widget->willAppear();
    // The widget left while waving, so finding walk again shows that the scenario restarted and
    // didn't resume.
    EXPECT_EQ(widget->getCurrentAnimation(), "walk");
    widget->willDisappear();
    widget->didDisappear();
}

TEST_F(SkeletonWidgets, KeyedEventsReachTheBus)
{
    Catcher footsteps("footstep");
    Catcher after("footstep");
    auto widget = hero();
    widget->willAppear();
    // The steps end at 0.45, 0.55 and 1.55 seconds, on either side of the footstep keyed in the
    // walk. It must fire once as the time passes it, and once more when the loop comes round.
    step(*widget, 0.45);
    EXPECT_EQ(footsteps.count, 0);
    step(*widget, 0.1);
    EXPECT_EQ(footsteps.count, 1);
    EXPECT_EQ(after.count, 1); // not consumed
    // The event names the widget as its sender, so a listener can tell several skeletons apart;
    // the text is the one keyed in the animation.
    EXPECT_EQ(footsteps.fromWidget, widget.get());
    EXPECT_EQ(footsteps.text, "left");
    step(*widget, 1.0);
    EXPECT_EQ(footsteps.count, 2);
    widget->willDisappear();
    widget->didDisappear();
}

TEST_F(SkeletonWidgets, CommandsChangeWhatTheyName)
{
    struct Case {
        const char* commands;
        const char* animation; // after 1 s of updates
        double entryTime;
        bool flipX, flipY;
    };
    // What the cases pin down: a time scale of 0.5 slows the track to 0.5 after one second; a loop
    // given as the number 1 doesn't count as true; a flip naming just x leaves y alone; an unknown
    // command, or a play or add without an animation, is passed over and walk goes on; clear
    // leaves no track at all.
    const Case cases[] = {
        {R"([{"id":"play","ani":"walk","loop":true},{"id":"timeScale","scale":0.5}])", "walk", 0.5, false, true},
        {R"([{"id":"play","ani":"walk","loop":1}])", "walk", 1.0, false, true},
        {R"([{"id":"play","ani":"walk","loop":true},{"id":"flip","x":true}])", "walk", 1.0, true, true},
        {R"([{"id":"play","ani":"walk","loop":true},{"id":"dance","ani":"wave"},{"id":"play"},{"id":"add"}])",
         "walk", 1.0, false, true},
        {R"([{"id":"play","ani":"walk"},{"id":"clear"}])", "", 0.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        auto widget = hero("[]");
        // Set to true beforehand so that a command which resets the y flip it didn't name would be
        // noticed.
        widget->setFlip(false, true);
        widget->willAppear();
        Json commands(c.commands);
        widget->runCommands(&commands);
        float skeletonBefore = widget->getSkeleton()->time;
        step(*widget, 1.0);
        EXPECT_EQ(widget->getCurrentAnimation(), c.animation);
        // After clear there is no entry to look at, and the empty animation name above is the
        // whole check.
        if (const skel::TrackEntry* entry = widget->getAnimationState()->getCurrent(0)) {
            EXPECT_NEAR(entry->time, c.entryTime, 1e-3);
            if (std::string(c.commands).find("\"loop\":1") != std::string::npos) {
                EXPECT_FALSE(entry->loop);
            }
        }
        // The skeleton's own clock runs at full speed in all cases, including the one where the
        // time scale halves the track's.
        EXPECT_NEAR(widget->getSkeleton()->time - skeletonBefore, 1.0, 1e-3);
        EXPECT_EQ(widget->getFlipX(), c.flipX);
        EXPECT_EQ(widget->getFlipY(), c.flipY);
        EXPECT_EQ(widget->getSkeleton()->flipX, c.flipX);
        widget->willDisappear();
        widget->didDisappear();
    }

    // Commands arrive by event only under the listened name.
    auto widget = hero("[]");
    widget->setListenedEventForTesting("hero_commands");
    widget->willAppear();
    // Subscribed after the widget, so its count of 1 shows that the widget acted on the commands
    // without consuming the event.
    Catcher after("hero_commands");
    sendJEvent("hero_commands", EventValue(), R"([{"id":"play","ani":"wave","loop":true}])");
    // No update is needed in between: the commands have run by the time the send returns.
    EXPECT_EQ(widget->getCurrentAnimation(), "wave");
    EXPECT_EQ(after.count, 1);
    widget->willDisappear();
    widget->didDisappear();
}

TEST_F(SkeletonWidgets, BlendingAndScale)
{
    // Four slots whose modes go normal, multiply, additive, normal, so that each neighbouring pair
    // forces a change.
    dir.write("data/blend.json", R"({"bones":[{"name":"root"}],
        "slots":[{"name":"a","bone":"root","attachment":"body"},{"name":"m","bone":"root","attachment":"arm","blend":"multiply"},
                 {"name":"g","bone":"root","attachment":"glow","blend":"additive"},{"name":"n","bone":"root","attachment":"body"}],
        "skins":{"default":{"a":{"body":{"width":24,"height":40}},"m":{"arm":{"width":12,"height":32}},
                             "g":{"glow":{"width":24,"height":24}},"n":{"body":{"width":24,"height":40}}}}})");
    auto widget = load(R"(<SkeletonWidget atlas="skeletons/hero.atlas" data="data/blend.json"/>)");
    widget->willAppear();
    ASSERT_TRUE(widget->isLoaded());
    {
        // Confined to this block, so the recorder is gone before the scaled widgets below are
        // drawn.
        DrawRecorder recorder;
        GlCalls::get().reset();
        widget->draw();
        std::vector<ofBlendMode> blends;
        for (const auto& op : recorder.ops()) {
            if (op.kind == DrawRecorder::Kind::Blend)
                blends.push_back(op.blend);
        }
        // multiply: alpha; additive: add; back to normal: alpha; the frame ends in alpha.
        EXPECT_EQ(blends, (std::vector<ofBlendMode>{OF_BLENDMODE_ALPHA, OF_BLENDMODE_ADD, OF_BLENDMODE_ALPHA,
                                                    OF_BLENDMODE_ALPHA}));
        // Slots a and m both end up in alpha blending yet are drawn separately: the batch is
        // flushed when the slot's mode changes, not when the resulting GL mode does.
        EXPECT_EQ(GlCalls::get().draws.size(), 4u); // a | m | g | n, each change flushed
        EXPECT_EQ(static_cast<OGLVertexBuffer*>(widget->getVertexBuffer())->getQueuedCount(), 0u);
    }
    widget->willDisappear();
    widget->didDisappear();

    // s = pixel scale / base scale, 1 for a base scale of 0.
    struct Case {
        const char* baseScale;
        float pixelScale;
        float width;
    };
    // The body is 24 wide, so the widths are 24 * 2 / 2 = 24, 24 * 1 = 24, 24 * 2 / 1 = 48 and 24
    // * 1 / 2 = 12. The second case uses pixel scale 2 so that treating a base of 0 like a base of
    // 1 would show up as 48.
    const Case cases[] = {{"2", 2.0f, 24.0f}, {"0", 2.0f, 24.0f}, {"1", 2.0f, 48.0f}, {"2", 1.0f, 12.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseScale);
        ScreenScaler::instance().setPixelScale(c.pixelScale);
        auto scaled = load(std::string(R"(<SkeletonWidget atlas="skeletons/hero.atlas" data="data/blend.json" base_scale=")") +
                           c.baseScale + "\"/>");
        scaled->willAppear();
        GlCalls::get().reset();
        scaled->draw();
        ASSERT_FALSE(GlCalls::get().draws.empty());
        const auto& batch = GlCalls::get().draws[0].batch;
        ASSERT_GE(batch.size(), 6u);
        // Vertex 2 is corner 3 in the triangle order, on the same side of the quad as corner 0, so
        // the difference in x is the full width.
        EXPECT_NEAR(batch[2].x - batch[0].x, c.width, 1e-3); // corner 3 minus corner 0
        scaled->willDisappear();
        scaled->didDisappear();
    }
}

TEST_F(SkeletonWidgets, MissingPictureAndEmptyAttributes)
{
    // An atlas whose page picture does not exist draws untextured quads.
    std::filesystem::remove(dir.file("resolution"));
    // The removal above took away the link alone and left the bundle's folder intact. A real
    // folder replaces it, holding the atlas but no picture.
    std::filesystem::create_directories(dir.file("resolution/1024x768/skeletons"));
    std::filesystem::copy_file((BuildPaths::bundleDir() + "/resolution/1024x768/skeletons/hero.atlas"),
                               dir.file("resolution/1024x768/skeletons/hero.atlas"));
    auto widget = hero();
    widget->willAppear();
    ASSERT_TRUE(widget->isLoaded());
    EXPECT_EQ(widget->getAtlas()->getPages()[0]->rendererObject, nullptr);
    GlCalls::get().reset();
    widget->draw();
    ASSERT_FALSE(GlCalls::get().draws.empty());
    // Without a picture no texture may be bound, yet the quads are still sent.
    EXPECT_TRUE(GlCalls::get().binds.empty());
    for (const BatchVertex& vertex : GlCalls::get().draws[0].batch) {
        EXPECT_LE(vertex.u, 1.0f); // normalised, not texels
        EXPECT_LE(vertex.v, 1.0f);
    }
    widget->willDisappear();
    widget->didDisappear();

    // An empty atlas name, no data attribute, a missing data file and a missing atlas file. In
    // each case the widget stays unloaded, and the whole life cycle, drawing and updating
    // included, has to run through without output.
    for (const char* xml : {R"(<SkeletonWidget atlas="" data="data/skeletons/hero.json"/>)",
                            R"(<SkeletonWidget atlas="skeletons/hero.atlas"/>)",
                            R"(<SkeletonWidget atlas="skeletons/hero.atlas" data="data/none.json"/>)",
                            R"(<SkeletonWidget atlas="skeletons/none.atlas" data="data/skeletons/hero.json"/>)"}) {
        SCOPED_TRACE(xml);
        auto empty = load(xml);
        empty->willAppear();
        EXPECT_FALSE(empty->isLoaded());
        EXPECT_EQ(empty->getVertexBuffer(), nullptr);
        GlCalls::get().reset();
        empty->draw();
        empty->update(JTime::fromSeconds(0.1));
        EXPECT_TRUE(GlCalls::get().draws.empty());
        empty->willDisappear();
        empty->didDisappear();
    }
}

TEST_F(SkeletonWidgets, DisappearingGivesThePictureBack)
{
    ImageManager& cache = *application.getImageManager();
    // Compared with the count beforehand and not with zero, so references held elsewhere don't
    // disturb the test.
    unsigned before = cache.getReferenceCount("/skeletons/hero.png");
    auto widget = hero();
    widget->willAppear();
    ASSERT_TRUE(widget->isLoaded());
    ASSERT_NE(widget->getAtlas()->getPages()[0]->rendererObject, nullptr);
    EXPECT_EQ(cache.getReferenceCount("/skeletons/hero.png"), before + 1);
    // The page size becomes the picture's.
    EXPECT_EQ(widget->getAtlas()->getPages()[0]->width, 64);
    // Leaves an animation under way, so the release is tried on a widget in use and not just on a
    // fresh one.
    step(*widget, 0.3);
    widget->willDisappear();
    widget->didDisappear();
    EXPECT_FALSE(widget->isLoaded());
    EXPECT_EQ(widget->getVertexBuffer(), nullptr);
    EXPECT_EQ(cache.getReferenceCount("/skeletons/hero.png"), before);

    // Destroyed while its track runs.
    auto running = hero();
    running->willAppear();
    step(*running, 0.3);
    // Neither disappear call is made here: the destructor alone has to give the picture back, or
    // the cache would keep it for good.
    running.reset();
    EXPECT_EQ(cache.getReferenceCount("/skeletons/hero.png"), before);
}
