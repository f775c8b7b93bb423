// Keyframes, tracks and animations, stepped against widgets of the current screen.
#include "AnimationTestSupport.h"
#include "KeyframeTestSupport.h"

#include "Spine/SkeletonWidget.h"
#include "animation/JAniFrame.h"
#include "animation/JSkeletonFrame.h"
#include "animation/JAnim.h"
#include "animation/JTarget.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Counts its applications (layout tag "TestCountFrame").
class CountFrame : public JAniFrame {
public:
    // Counts on any target, with or without a widget, since it looks at none of its arguments.
    void apply(Widget*, JTime, JAniFrame*) override { ++applied; }
    void rearm() override {}
    // Static because the factory creates the frames and the test holds no typed pointer to them.
    // It outlives each animation, so a test must set it to 0 before counting.
    static inline int applied = 0;
};

// A skeleton widget that records what the skeleton frames ask of it (layout
// tag "TestRecordingSkeleton").
class RecordingSkeleton : public SkeletonWidget {
public:
    // Records the request after passing it on, whether or not the base class could play anything.
    // playCount therefore counts calls, not successful starts.
    void play(const std::string& name, bool loop) override
    {
        SkeletonWidget::play(name, loop);
        playedName = name;
        playedLoop = loop;
        ++playCount;
    }
    // Only the number of calls is kept; the directions are read back through getFlipX() and
    // getFlipY().
    void setFlip(bool x, bool y) override
    {
        SkeletonWidget::setFlip(x, y);
        ++flipCount;
    }
    std::string playedName;
    bool playedLoop = false;
    int playCount = 0;
    int flipCount = 0;
};

// "title" sits inside "panel", while "w" and "sk" are direct children of the layout. The binding
// test relies on this nesting.
const char* const kScreen = R"(<Layout><Widget name="panel"><Widget name="title"/></Widget>)"
                            R"(<Widget name="w"/><TestRecordingSkeleton name="sk"/></Layout>)";

// The caller owns the result. The XML fragment dies on return, so load has to take over everything
// the animation needs later.
std::unique_ptr<JAnim> loadAnim(const std::string& xml)
{
    XmlFragment fragment(xml);
    std::unique_ptr<JAnim> anim(im::Factory::create<JAnim>("Anim"));
    anim->load(fragment.element());
    return anim;
}

// One track on a widget of the screen, bound.
std::unique_ptr<JAnim> track(const std::string& path, const std::string& frames)
{
    // Path and frames are pasted into the XML unescaped, so a path must not contain quotes or
    // markup.
    auto anim = loadAnim("<Anim name=\"a\"><Target name=\"" + path + "\">" + frames + "</Target></Anim>");
    // Binding searches the current screen, so a screen has to be shown before this helper is
    // called.
    anim->bind();
    return anim;
}

// Updates of 1/60 s until the clock reaches `seconds` (within rounding).
void runTo(JAnim& anim, double seconds)
{
    // The margin keeps a sum of rounded steps from costing one step too many. The clock stops at
    // the first step at or past the goal: 0.48 s is 28.8 steps, so it ends at 29/60, about 0.483
    // s. If the clock is already there, nothing runs.
    while (anim.getTime().seconds() < seconds - 1e-6)
        anim.update(secs(1.0 / 60));
}

// Shows a fresh screen for each test and keeps "w" at hand as the usual target.
class KeyframeModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both tags must be registered before the screen is shown, because the layout itself
        // contains a TestRecordingSkeleton.
        IM_FACTORY_REGISTER("TestCountFrame", CountFrame);
        IM_FACTORY_REGISTER("TestRecordingSkeleton", RecordingSkeleton);
        ASSERT_NE(stage.show("Main", kScreen), nullptr);
        w = stage.screen()->findChild("w", true);
        ASSERT_NE(w, nullptr);
    }

    ScreenStage stage;
    // Borrowed from the screen, so it is valid only as long as that screen lives.
    Widget* w = nullptr;
};

} // namespace

TEST_F(KeyframeModel, InterpolatingKinds)
{
    // One row: the keyframes of a track, the time to run to and a check of the widget at that
    // time.
    struct Case {
        const char* name;
        std::string frames;
        double at;
        std::function<void(Widget&)> check;
    };
    // Blends are plain arithmetic between two neighbouring keyframes of one kind. Rotation from
    // 350 to 10 passes 180 halfway, not 0, since it does not take the shorter way round. A colour
    // channel from 0 to 255 is 127.5 halfway and is cut to 7F. The rows at 0.98 and 1.02 stop at
    // 59/60 s and 62/60 s, one on each side of the keyframe at 1 s.
    const Case cases[] = {
        {"before the first keyframe", R"(<PositionFrame time="1" pos="9, 9"/>)", 0.98,
         [](Widget& x) { EXPECT_FLOAT_EQ(x.getPosition().x, 5.0f); }},
        {"past the first keyframe", R"(<PositionFrame time="1" pos="9, 9"/>)", 1.02,
         [](Widget& x) { EXPECT_FLOAT_EQ(x.getPosition().x, 9.0f); }},
        {"single colour, first step", R"(<ColorFrame color="80102030"/>)", 1.0 / 60,
         [](Widget& x) { EXPECT_EQ(x.getColor(), 0x80102030u); }},
        {"single colour, later", R"(<ColorFrame color="80102030"/>)", 3.0,
         [](Widget& x) { EXPECT_EQ(x.getColor(), 0x80102030u); }},
        {"position halfway", R"(<PositionFrame pos="0,0"/><PositionFrame time="1" pos="100, 50"/>)", 0.5,
         [](Widget& x) {
             // Thirty steps reach 0.5 s, so half of 100 and half of 50; the tolerance covers the
             // rounding of the summed clock.
             EXPECT_NEAR(x.getPosition().x, 50.0f, 0.01f);
             EXPECT_NEAR(x.getPosition().y, 25.0f, 0.01f);
         }},
        {"position held", R"(<PositionFrame pos="0,0"/><PositionFrame time="1" pos="100, 50"/>)", 2.0,
         [](Widget& x) {
             // Past the last keyframe its value is held, not extrapolated.
             EXPECT_FLOAT_EQ(x.getPosition().x, 100.0f);
             EXPECT_FLOAT_EQ(x.getPosition().y, 50.0f);
         }},
        {"scale halfway", R"(<ScaleFrame scale="1,1"/><ScaleFrame time="1" scale="3, 2"/>)", 0.5,
         [](Widget& x) {
             // 1 + (3 - 1) * 0.5 = 2 and 1 + (2 - 1) * 0.5 = 1.5: each axis is blended on its own.
             EXPECT_NEAR(x.getScale().x, 2.0f, 0.01f);
             EXPECT_NEAR(x.getScale().y, 1.5f, 0.01f);
         }},
        {"rotation on plain degrees", R"(<RotateFrame angle="350"/><RotateFrame time="1" angle="10"/>)", 0.5,
         [](Widget& x) { EXPECT_NEAR(x.getRotation().getDegrees(), 180.0f, 0.01f); }},
        {"rotation normalised", R"(<RotateFrame angle="-90"/>)", 0.1,
         [](Widget& x) { EXPECT_FLOAT_EQ(x.getRotation().getDegrees(), 270.0f); }},
        {"colour channels truncated", R"(<ColorFrame color="ff000000"/><ColorFrame time="1" color="ffffffff"/>)", 0.5,
         [](Widget& x) { EXPECT_EQ(x.getColor(), 0xFF7F7F7Fu); }},
        {"colour before another kind: no blend",
         R"(<ColorFrame color="ff000000"/><PositionFrame time="1" pos="3,3"/>)", 0.5,
         [](Widget& x) {
             // The next keyframe is of another kind, so the colour is written unblended. The
             // position keyframe is not reached before 1 s, which leaves x at its starting 5.
             EXPECT_EQ(x.getColor(), 0xFF000000u);
             EXPECT_FLOAT_EQ(x.getPosition().x, 5.0f);
         }},
        {"same time: the first stays", R"(<PositionFrame pos="1,1"/><PositionFrame pos="9,9"/><ColorFrame/>)", 0.5,
         [](Widget& x) {
             // All three keyframes lie at time 0 and only the one listed first takes effect, so
             // neither 9,9 nor a colour reaches the widget.
             EXPECT_FLOAT_EQ(x.getPosition().x, 1.0f);
             EXPECT_EQ(x.getColor(), 0xFF123456u);
         }},
        {"bad colour reads white", R"(<ColorFrame color="12zz"/>)", 0.1,
         [](Widget& x) { EXPECT_EQ(x.getColor(), 0xFFFFFFFFu); }},
        {"a time that is no number is 0", R"(<ColorFrame time="nan" color="ff000001"/><ColorFrame color="ff000002"/>)",
         0.1, [](Widget& x) { EXPECT_EQ(x.getColor(), 0xFF000001u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting values that the rows can tell from written ones: a position of 5 or the colour
        // FF123456 in a check means that no keyframe touched it.
        w->setPosition(5.0f, 5.0f);
        w->setColor(0xFF123456u);
        w->setScale(1.0f);
        w->setRotation(Angle::zero);
        auto anim = track("w", c.frames);
        runTo(*anim, c.at);
        c.check(*w);
    }
}

TEST_F(KeyframeModel, StepsOfAThirtiethAndNothingForNoTime)
{
    // The colour keyframe at 5 s lies beyond all the updates below, so the counting one stays
    // current in every step.
    auto anim = track("w", R"(<TestCountFrame/><Unknown/><Anim/><ColorFrame time="5"/>)");
    ASSERT_EQ(anim->getTargets().front()->getFrames().size(), 2u); // unknown and wrong family skipped
    CountFrame::applied = 0;
    anim->update(JTime::zero);
    anim->update(secs(-1));
    EXPECT_EQ(CountFrame::applied, 0);
    // 0.1 s is cut into three steps of 1/30 s, each of which applies the current keyframe once.
    // The clock still advances by the full 0.1 s.
    anim->update(secs(0.1));
    EXPECT_EQ(CountFrame::applied, 3);
    EXPECT_NEAR(anim->getTime().seconds(), 0.1, 1e-9);
    // An update shorter than 1/30 s is one step of its own length.
    anim->update(secs(1.0 / 60));
    EXPECT_EQ(CountFrame::applied, 4);
}

TEST_F(KeyframeModel, EventKeyframesFireOnceUntilTheNextStart)
{
    RecordingListener listener({"e_half", "e_skipped"});
    // The event keyframe is current from 0.5 s to 0.6 s, which covers several steps of 1/60 s, yet
    // it must send only once. Its text is the JSON that travels with the event.
    auto anim = track("w", R"(<EventFrame time="0.5" id="e_half">{"k": 1}</EventFrame><ColorFrame time="0.6"/>)"
                           R"(<ColorFrame time="0.7"/>)");
    runTo(*anim, 0.48);
    EXPECT_TRUE(listener.seen.empty());
    runTo(*anim, 0.52);
    // The listener notes the id and the JSON written out again, hence the different spacing.
    EXPECT_EQ(listener.seen, (std::vector<std::string>{R"(e_half { "k" : 1 })"}));
    runTo(*anim, 3.0);
    EXPECT_EQ(listener.seen.size(), 1u);
    anim->bind(); // binding does not re-arm
    runTo(*anim, 1.0);
    EXPECT_EQ(listener.seen.size(), 1u);
    // Puts the clock back as well as re-arming: without that, runTo would find 1.0 s already
    // reached and make no step.
    anim->reset();
    runTo(*anim, 1.0);
    EXPECT_EQ(listener.seen.size(), 2u);

    // Crossed by one step: never current, never fired.
    auto skipped = track("w", R"(<EventFrame time="0.50" id="e_skipped"/><ColorFrame time="0.51"/>)");
    // Ends just short of the event. The next 0.03 s fit into one step from 0.49 to 0.52 s, which
    // passes 0.50 and 0.51 together, so the colour keyframe is current when the step ends.
    skipped->update(secs(0.49));
    skipped->update(secs(0.03));
    runTo(*skipped, 2.0);
    // rfind from position 0 returns 0 only for a line that begins with the id.
    for (const std::string& line : listener.seen)
        EXPECT_NE(line.rfind("e_skipped", 0), 0u) << line;
    EXPECT_EQ(listener.seen.size(), 2u);

    // No text is an empty document; no id sends nothing.
    auto plain = track("nowhere", R"(<EventFrame id="e_half"/><EventFrame time="1"/>)");
    runTo(*plain, 2.0);
    ASSERT_EQ(listener.seen.size(), 3u);
    // With no widget bound, the event still goes out, but without a sender.
    EXPECT_EQ(listener.senders.back(), nullptr);
    EXPECT_EQ(listener.seen.back().rfind("e_half", 0), 0u);
}

TEST_F(KeyframeModel, VisibilityActsOnceAndSkeletonCommandsNeedASkeleton)
{
    auto visible = track("w", R"(<VisibleFrame visible="0"/>)");
    visible->update(secs(0.1));
    EXPECT_FALSE(w->isVisible());
    // Undone by hand, so that a second application of the keyframe would show.
    w->setVisible(true);
    visible->update(secs(0.1));
    EXPECT_TRUE(w->isVisible()); // fired already
    visible->reset();
    visible->update(secs(0.1));
    EXPECT_FALSE(w->isVisible());

    struct Case {
        std::string frame;
        int plays;
        std::string name;
        bool loop;
        int flips;
        bool x, y;
    };
    // The parameter splits at a space or a comma. For play it is a name and a loop flag, for flip
    // the x and y flags; a flag left out is false. An unknown or missing command does nothing.
    const Case cases[] = {
        {R"(cmd="play" param="idle 1")", 1, "idle", true, 0, false, false},
        {R"(cmd="play" param="idle")", 1, "idle", false, 0, false, false},
        {R"(cmd="play" param="idle,0")", 1, "idle", false, 0, false, false},
        {R"(cmd="flip" param="1")", 0, "", false, 1, true, false},
        {R"(cmd="flip" param="0,1")", 0, "", false, 1, false, true},
        {R"(cmd="dance" param="1")", 0, "", false, 0, false, false},
        {R"(param="idle 1")", 0, "", false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // Each row gets a screen of its own, "Sk0", "Sk1" and so on by its index in the table, so
        // the counters of its skeleton start at 0.
        ASSERT_TRUE(stage.show("Sk" + std::to_string(&c - cases), kScreen) != nullptr);
        auto* skeleton = dynamic_cast<RecordingSkeleton*>(stage.screen()->findChild("sk", true));
        ASSERT_NE(skeleton, nullptr);
        auto anim = track("sk", "<SkeletonFrame " + c.frame + "/>");
        // Sixty steps with the command keyframe current throughout, yet the counts stay at 1: the
        // command is given once.
        runTo(*anim, 1.0);
        EXPECT_EQ(skeleton->playCount, c.plays);
        EXPECT_EQ(skeleton->playedName, c.name);
        EXPECT_EQ(skeleton->playedLoop, c.loop);
        EXPECT_EQ(skeleton->flipCount, c.flips);
        EXPECT_EQ(skeleton->getFlipX(), c.x);
        EXPECT_EQ(skeleton->getFlipY(), c.y);
    }

    // Without a loaded skeleton, play does nothing and the flip is only stored.
    SkeletonWidget plain("s");
    plain.play("idle", true);
    plain.setFlip(false, true);
    std::string line;
    plain.describe(line);
    EXPECT_EQ(line, " skeleton=- anim=- time=-");
    EXPECT_TRUE(plain.getFlipY());

    // On a widget that is not a skeleton nothing happens and the frame waits.
    auto waiting = track("w", R"(<SkeletonFrame cmd="play" param="idle 1"/>)");
    runTo(*waiting, 1.0);
    // Frames are stored as pairs with the keyframe second, and this track has just one. The cast
    // is needed to ask whether it has fired.
    auto* frame = dynamic_cast<JSkeletonFrame*>(waiting->getTargets().front()->getFrames().begin()->second);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isFired());
}

TEST_F(KeyframeModel, BindingFindsDescendantsOfTheCurrentScreen)
{
    Widget* title = stage.screen()->findChild("title", true);
    // Slashes, spaces and commas all separate names, and extra ones are ignored. A lone name is
    // found at any depth, not just among the direct children.
    for (const char* path : {"panel/title", "panel title", "panel,title", " /panel//title, ", "title"}) {
        auto anim = track(path, "");
        EXPECT_EQ(anim->getTargets().front()->getWidget(), title) << path;
    }
    // Each name is looked for below the one before it, so "title/panel" fails although both
    // widgets exist.
    for (const char* path : {"panel/nothing", "nothing/title", "", "title/panel"}) {
        auto anim = track(path, "");
        EXPECT_EQ(anim->getTargets().front()->getWidget(), nullptr) << path;
    }

    // A missing widget: widget keyframes do nothing, event keyframes fire.
    RecordingListener listener({"e_any"});
    auto missing = track("panel/nothing", R"(<ColorFrame color="0"/><EventFrame time="0.1" id="e_any"/>)");
    runTo(*missing, 1.0);
    EXPECT_EQ(listener.seen.size(), 1u);

    // A widget deleted after binding is skipped until the next bind.
    auto anim = track("panel/title", R"(<ColorFrame color="ff00ff00"/><EventFrame time="0.5" id="e_any"/>)");
    anim->update(secs(0.1));
    EXPECT_EQ(title->getColor(), 0xFF00FF00u);
    // Deletes the widget behind the animation's back; `title` must not be used from here on. The
    // target has to notice by itself, and the event at 0.5 s must still fire.
    title->getParent()->removeChild(title);
    runTo(*anim, 1.0);
    EXPECT_EQ(anim->getTargets().front()->getWidget(), nullptr);
    EXPECT_EQ(listener.seen.size(), 2u);
}

TEST(KeyframeBinding, NoCurrentScreenBindsNothing)
{
    // Sets up the application without showing a screen, which is why this test does not use the
    // fixture.
    ScreenStage stage;
    auto anim = loadAnim(R"(<Anim><Target name="w"><ColorFrame/></Target></Anim>)");
    anim->bind();
    EXPECT_EQ(anim->getTargets().front()->getWidget(), nullptr);
    // The clock runs on even though there is nothing to change.
    anim->update(secs(0.5));
    EXPECT_NEAR(anim->getTime().seconds(), 0.5, 1e-9);
}
