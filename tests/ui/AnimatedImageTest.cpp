// Frame-list images: duration texts, frame stepping, looping and stopping,
// short frames, cache references, periodic runs, and the frame-index action.
#include "UiTestSupport.h"

#include "animation/EffectorClasses.h"
#include "animation/EffectorWidget.h"
#include "core/Factory.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingImage.h"
#include "math/ofMath.h"
#include "resources/ImageManager.h"
#include "support/SizedImage.h"
#include "support/StdoutCapture.h"
#include "ui/AnimatedImage.h"
#include "ui/PeriodicAnimatedImage.h"
#include "ui/WidgetClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <tinyxml.h>

namespace {

// A root loaded from a fixture layout whose frames "f0.png" … "f3.png" are in
// the image cache as "anim_test/fN.png".
struct Stage {
    // The classes are registered and the pictures cached before the layout is loaded, because
    // loading has to turn the tags into widgets and the frames need their pictures once shown.
    explicit Stage(const std::string& body)
    {
        registerWidgetClasses();
        registerEffectorClasses();
        ImageManager& cache = *env.application().getImageManager();
        for (int i = 0; i < 4; ++i) {
            auto image = std::make_unique<SizedImage>(10.0f + static_cast<float>(i), 10.0f);
            // The raw pointer is taken before ownership moves to the cache. It serves for identity
            // comparison in shown and stays valid as long as the cache keeps the image.
            pictures[i] = image.get();
            cache.addImage("anim_test/f" + std::to_string(i) + ".png", std::move(image));
        }
        // The layout lies in the folder "anim_test", so a frame written as "f0.png" resolves to
        // the cached "anim_test/f0.png".
        env.writeLayout("anim_test/anim.xml", "<Widget name=\"root\" width=\"1024\" height=\"768\">" + body + "</Widget>");
        root.loadXmlFile("anim_test/anim.xml");
    }
    template <class T = AnimatedImage>
    T& get(const char* name)
    {
        T* found = dynamic_cast<T*>(root.findChild(name, false));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Showing makes the animations take their picture references and hiding gives them back, so
    // tests that count references must pair the two.
    void show()
    {
        root.willAppear();
        root.didAppear();
    }
    void hide()
    {
        root.willDisappear();
        root.didDisappear();
    }
    ImageManager& cache() { return *env.application().getImageManager(); }
    // The position of the shown picture among f0 … f3; −1 for another or none.
    int shown(AnimatedImage& image) const
    {
        for (int i = 0; i < 4; ++i)
            if (image.getImage() == pictures[i])
                return i;
        return -1;
    }

    // The environment is declared before the root so that it is destroyed after it: the widgets go
    // while the image cache still exists.
    UiEnvironment env;
    Widget root;
    ScalingImage* pictures[4] = {};
};

const char* const kThree = R"(<Frame image="f0.png"/><Frame image="f1.png"/><Frame image="f2.png"/>)";

// The attributes are pasted into the tag as they are. An empty string leaves the defaults, which
// the tests below show to be 0.1 s a frame, looping and playing.
std::string animation(const std::string& attributes, const std::string& frames = kThree, const std::string& name = "a")
{
    return "<Animation name=\"" + name + "\" " + attributes + ">" + frames + "</Animation>";
}

JTime secs(double seconds)
{
    return JTime::fromSeconds(seconds);
}

} // namespace

TEST(AnimatedImage, DurationTexts)
{
    struct Case {
        const char* text;
        double seconds;
    };
    // A bare number or one with "s" counts seconds, and "ms" counts thousandths. An unknown unit,
    // a space before the unit or no number falls back to 0.1 s, whereas an empty text gives 0 and
    // a negative number passes through unchanged.
    const Case cases[] = {{"250ms", 0.25}, {"2", 2.0}, {"2s", 2.0}, {"2 s", 0.1}, {"2min", 0.1},
                          {"0.1", 0.1},    {"", 0.0},  {"-1", -1.0}, {"x", 0.1}};
    for (const Case& c : cases)
        EXPECT_NEAR(AnimatedImage::parseDuration(c.text).seconds(), c.seconds, 1e-6) << '"' << c.text << '"';

    // In the first animation 20 frames per second give 1 / 20 = 0.05 s for the frame without its
    // own duration. The second has no "fps", so its "duration" applies.
    Stage stage(animation(R"(duration="2" fps="20")", R"(<Frame image="f0.png"/><Frame image="f1.png" duration="250ms"/>)") +
                R"(<Animation name="b" duration="2"><Frame image="f0.png"/></Animation>)");
    const auto& files = stage.get("a").getFrameFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NEAR(files[0].duration.seconds(), 0.05, 1e-6); // "fps" wins over "duration"
    EXPECT_NEAR(files[1].duration.seconds(), 0.25, 1e-6); // its own duration, for itself only
    EXPECT_EQ(files[0].path, "anim_test/f0.png");
    EXPECT_NEAR(stage.get("b").getFrameFiles()[0].duration.seconds(), 2.0, 1e-6);
}

TEST(AnimatedImage, StepsLoopsStopsAndShowsFrames)
{
    Stage stage(animation("") + animation(R"(loop="0")", kThree, "o") +
                animation(R"(stopped="1")", kThree, "s") + "<Animation name=\"none\" image=\"f3.png\"/>");
    stage.show();
    AnimatedImage& looping = stage.get("a");
    AnimatedImage& once = stage.get("o");
    AnimatedImage& stopped = stage.get("s");
    EXPECT_EQ(stage.shown(looping), 0);

    // One update may cross several frames: 0.35 s uses up 3 * 0.1 s for a full round and leaves
    // 0.05 s on frame 0.
    stage.root.update(secs(0.35));
    EXPECT_EQ(looping.getCurrentFrame(), 0); // passed all three frames and came round
    EXPECT_EQ(stage.shown(looping), 0);
    EXPECT_NEAR(looping.getElapsed().seconds(), 0.05, 1e-6);

    // The same 0.35 s without looping ends on the last frame and stops there, and the further
    // second below changes nothing.
    EXPECT_EQ(once.getCurrentFrame(), 2);
    EXPECT_EQ(stage.shown(once), 2);
    EXPECT_FALSE(once.isPlaying());
    stage.root.update(secs(1.0));
    EXPECT_EQ(once.getCurrentFrame(), 2);
    EXPECT_FALSE(once.isPlaying());

    // A stopped animation doesn't gather time either, so its elapsed time is exactly zero.
    EXPECT_EQ(stopped.getCurrentFrame(), 0);
    EXPECT_EQ(stopped.getElapsed().seconds(), 0.0);

    // showFrame works on an animation that has ended and doesn't restart it: the description below
    // still says playing=0.
    once.showFrame(1);
    EXPECT_EQ(stage.shown(once), 1);
    // With three frames the valid indices are 0 to 2. One past the end and a negative one are both
    // ignored, leaving frame 1 in place.
    for (int index : {3, -1}) {
        once.showFrame(index);
        EXPECT_EQ(once.getCurrentFrame(), 1) << index;
        EXPECT_EQ(stage.shown(once), 1) << index;
    }

    // No frames: nothing shows, not even the widget's own image.
    AnimatedImage& none = stage.get("none");
    EXPECT_EQ(none.getImage(), nullptr);
    stage.root.update(secs(0.1));
    EXPECT_EQ(none.getImage(), nullptr);
    std::string line;
    none.describe(line);
    // Without frames the index is written as "-" and the count as 0, yet the animation still
    // counts as playing.
    EXPECT_EQ(line, " image=anim_test/f3.png frame=-/0 playing=1");
    // The assignment empties the string and passes that same string on, so the expected text
    // starts from nothing.
    once.describe(line = "");
    EXPECT_EQ(line, " image= frame=1/3 playing=0");
}

// Frames shorter than a millisecond (a zero or empty duration, a huge "fps")
// each take exactly one update instead of hanging the frame loop.
TEST(AnimatedImage, ShortFramesTakeOneUpdateEach)
{
    // These values lead to zero, tiny, negative or undefined frame times: "1e30" gives 1e-30 s and
    // "-5" gives -0.2 s.
    for (const char* attributes : {R"(duration="0")", R"(duration="")", R"(fps="1e30")", R"(fps="-5")", R"(fps="nan")"}) {
        Stage stage(animation(attributes));
        stage.show();
        AnimatedImage& a = stage.get("a");
        std::string seen;
        for (int i = 0; i < 4; ++i) {
            stage.root.update(secs(0.02));
            seen += std::to_string(a.getCurrentFrame());
        }
        // Starting from frame 0, four updates step to 1, 2, round to 0 and on to 1. The 0.02 s of
        // each update is dropped, not saved up, as the zero elapsed time shows.
        EXPECT_EQ(seen, "1201") << attributes;
        EXPECT_EQ(a.getElapsed().seconds(), 0.0) << attributes;
    }
    // A short frame between timed ones is shown until the next update.
    Stage mixed(animation("", R"(<Frame image="f0.png"/><Frame image="f1.png" duration="0"/><Frame image="f2.png"/>)"));
    mixed.show();
    AnimatedImage& a = mixed.get("a");
    // Frame 0 takes 0.1 s of the 0.15 s. The remaining 0.05 s must not carry on through the
    // zero-length frame 1, or it would not be seen at all.
    mixed.root.update(secs(0.15));
    EXPECT_EQ(a.getCurrentFrame(), 1);
    // Even an update of zero length ends the short frame.
    mixed.root.update(secs(0.0));
    EXPECT_EQ(a.getCurrentFrame(), 2);
}

TEST(AnimatedImage, HoldsOneReferencePerLoadedFrameAndGivesBackOnlyThose)
{
    // "f0.png" is listed twice, so it must be counted twice. "late.png" isn't in the cache yet, so
    // its frame holds no reference.
    Stage stage(animation("", R"(<Frame image="f0.png"/><Frame image="f1.png"/><Frame image="f0.png"/>)") +
                R"(<Animation name="late"><Frame image="late.png"/><Frame image="f2.png"/></Animation>)");
    ImageManager& cache = stage.cache();
    stage.show();
    EXPECT_EQ(cache.getReferenceCount("anim_test/f0.png"), 2u);
    EXPECT_EQ(cache.getReferenceCount("anim_test/f1.png"), 1u);
    EXPECT_EQ(cache.getReferenceCount("anim_test/f2.png"), 1u);
    AnimatedImage& late = stage.get("late");
    // A frame whose picture is missing keeps its place in the list, so the indices of later frames
    // don't shift.
    EXPECT_EQ(late.getFrameCount(), 2u);
    EXPECT_EQ(late.getImage(), nullptr); // the missing picture shows nothing

    // The missing picture arrives meanwhile and another widget holds it.
    cache.addImage("anim_test/late.png", std::make_unique<SizedImage>(5.0f, 5.0f));
    // This lookup takes a reference of its own and stands for the other holder.
    ASSERT_NE(cache.getImage("anim_test/late.png"), nullptr);
    stage.hide();
    // The animation got no picture for this frame when it was shown, so hiding must not release
    // one by name; that would take the count from 1 to 0 under the other holder.
    EXPECT_EQ(cache.getReferenceCount("anim_test/late.png"), 1u); // still the other holder's
    for (const char* name : {"anim_test/f0.png", "anim_test/f1.png", "anim_test/f2.png"})
        EXPECT_EQ(cache.getReferenceCount(name), 0u) << name;
    EXPECT_EQ(stage.get("a").getImage(), nullptr);

    // Shown again, the references are taken again.
    stage.show();
    EXPECT_EQ(cache.getReferenceCount("anim_test/f0.png"), 2u);
    // The picture exists this time, so the animation's reference adds to the other holder's: 1 + 1
    // = 2.
    EXPECT_EQ(cache.getReferenceCount("anim_test/late.png"), 2u);
    stage.hide();
    EXPECT_EQ(cache.getReferenceCount("anim_test/late.png"), 1u);
}

TEST(AnimatedImage, FramePathsOutsideTheDataFolderAreRefused)
{
    // The capture starts before the stage is built, because the message is printed while the
    // layout loads.
    StdoutCapture capture;
    // Of the three frames one path climbs out of the folder and one has no image at all; both are
    // dropped, leaving a list of one.
    Stage stage(animation("", R"(<Frame image="../../x.png"/><Frame image="f1.png"/><Frame/>)"));
    std::string log = capture.finish();
    EXPECT_EQ(stage.get("a").getFrameFiles().size(), 1u);
    const std::string line = "frame image ../../x.png leaves the data folder";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching on from the end of the first match shows that the message appears once and that
    // the frame without an image doesn't cause it.
    EXPECT_EQ(log.find("leaves the data folder", first + line.size()), std::string::npos) << log;
}

TEST(PeriodicAnimatedImage, PausesAreDrawnFromThePeriod)
{
    Stage stage(R"(<PeriodicAnimation name="p" period="3,1">)" + std::string(kThree) +
                R"(</PeriodicAnimation><PeriodicAnimation name="q" period="2">)" + kThree + "</PeriodicAnimation>");
    // A fixed seed makes the 1000 draws the same on every run, so the range checks can't fail by
    // chance now and then.
    ofSeedRandom(7);
    struct Case {
        const char* name;
        double low, high;
    };
    // The period is a middle and a spread: "3,1" gives 3 - 1 = 2 to 3 + 1 = 4 seconds. A single
    // number serves as both, so "2" gives 0 to 4.
    for (const Case& c : {Case{"p", 2.0, 4.0}, Case{"q", 0.0, 4.0}}) {
        auto& image = stage.get<PeriodicAnimatedImage>(c.name);
        EXPECT_FALSE(image.isLoop());
        double least = 100.0;
        double most = -100.0;
        for (int i = 0; i < 1000; ++i) {
            // Each appearance draws a new pause, so no time has to pass between the samples.
            image.willAppear();
            least = std::min(least, image.getWait().seconds());
            most = std::max(most, image.getWait().seconds());
        }
        EXPECT_GE(least, c.low) << c.name;
        EXPECT_LE(most, c.high) << c.name;
        EXPECT_LT(least, c.low + 0.1) << c.name; // the draws spread over the range
        EXPECT_GT(most, c.high - 0.1) << c.name;
    }
}

TEST(PeriodicAnimatedImage, RunsOnceAfterEachPauseAndHoldsTheLastFrame)
{
    // A spread of 0 makes the pause exactly 1 s, which lets the sequence below be written out in
    // full.
    Stage stage(R"(<PeriodicAnimation name="p" duration="1" period="1,0">)" + std::string(kThree) +
                R"(</PeriodicAnimation><PeriodicAnimation name="empty" image="f3.png" period="0,0"/>)");
    stage.show();
    auto& p = stage.get<PeriodicAnimatedImage>("p");
    auto& empty = stage.get<PeriodicAnimatedImage>("empty");
    EXPECT_EQ(stage.shown(p), 0);
    EXPECT_FALSE(p.isPlaying());
    // Quarter-second steps: the frame shown and whether it plays ("-" waiting).
    std::string seen;
    for (int i = 0; i < 26; ++i) {
        stage.root.update(secs(0.25));
        seen += std::to_string(stage.shown(p)) + (p.isPlaying() ? "p" : "-") + " ";
    }
    // Four quarter steps use up the 1 s pause and the run starts on the fifth. Each 1 s frame then
    // fills four steps; after the run frame 2 stays on screen for six waiting entries until the
    // next run begins at frame 0.
    EXPECT_EQ(seen, "0- 0- 0- 0- 0p 0p 0p 0p 1p 1p 1p 1p 2p 2p 2p 2p 2- 2- 2- 2- 2- 2- 0p 0p 0p 0p ");
    EXPECT_EQ(empty.getImage(), nullptr);
    // Even a pause of 0 doesn't start a run when there are no frames.
    EXPECT_FALSE(empty.isPlaying());

    // Shown again: the first frame waits for a new pause.
    stage.hide();
    stage.show();
    EXPECT_EQ(stage.shown(p), 0);
    EXPECT_FALSE(p.isPlaying());
    // The wait is the full second again, not what was left of an earlier pause.
    EXPECT_NEAR(p.getWait().seconds(), 1.0, 1e-6);
}

// "EfxAniImg" steps an animated image by frame number; on a plain image, or
// once its image is gone, it changes nothing and still ends by the clock.
TEST(AnimatedImage, FrameIndexActionShowsTheListedFrames)
{
    // The animation is stopped, so its frame changes come from the action alone.
    Stage stage(animation(R"(stopped="1")", R"(<Frame image="f0.png"/><Frame image="f1.png"/><Frame image="f2.png"/><Frame image="f3.png"/>)") +
                R"(<Image name="plain" image="f0.png"/>)");
    stage.show();
    TiXmlDocument document;
    ASSERT_TRUE(xmlParseDocument(document,
                                 R"(<EfxAniImg duration="3"><Frame idx="3"/><Frame idx="1"/><Frame idx="2"/></EfxAniImg>)"));
    // Builds an action by its registered name, loads the frame list from the parsed document and
    // then sets the target. The caller owns the result.
    auto run = [&document](Widget* target) {
        std::unique_ptr<EffectorWidget> action(im::Factory::create<EffectorWidget>("EfxAniImg"));
        action->load(document.RootElement());
        action->setTarget(target);
        return action;
    };
    AnimatedImage& a = stage.get("a");
    auto action = run(&a);
    std::string seen;
    // An update of zero length already shows the first listed frame, number 3.
    action->update(JTime());
    seen += std::to_string(a.getCurrentFrame());
    for (int i = 0; i < 6; ++i) {
        action->update(secs(0.5));
        seen += std::to_string(a.getCurrentFrame());
    }
    // The values fit a list position of floor(2 * t / 3): frame 3 holds up to 1.0 s, frame 1
    // starts at 1.5 s (2 * 1.5 / 3 = 1) and holds through 2.5 s, and frame 2 comes at the very
    // end, at 3 s.
    EXPECT_EQ(seen, "3331112");
    EXPECT_TRUE(action->isFinished());

    auto& plain = stage.get<JImage>("plain");
    ScalingImage* before = plain.getImage();
    auto onPlain = run(&plain);
    // Five steps make 2.5 s of the 3 s duration, so the action is still running; the sixth step
    // ends it.
    for (int i = 0; i < 5; ++i)
        onPlain->update(secs(0.5));
    EXPECT_FALSE(onPlain->isFinished());
    onPlain->update(secs(0.5));
    EXPECT_TRUE(onPlain->isFinished());
    EXPECT_EQ(plain.getImage(), before);

    // This image stands outside the stage's tree, so the test owns it and can delete it while the
    // action runs.
    auto* doomed = new AnimatedImage("doomed");
    auto midway = run(doomed);
    midway->update(secs(1.0));
    delete doomed;
    // The action has to notice that its target is gone: this update must not touch the deleted
    // image, and 1 + 2 = 3 s still completes it.
    midway->update(secs(2.0));
    EXPECT_TRUE(midway->isFinished());
}
