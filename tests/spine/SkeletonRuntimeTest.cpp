/*
 * Takes the skeleton runtime from text to pose: atlas and JSON strings are parsed, skeletons are
 * built from the result, animations are applied directly or played through a state, and the
 * outcome is compared with values worked out by hand. The tests share a fixture whose hooks stand
 * in for texture loading and log what is created and disposed. The y direction and the hooks are
 * global, so a test starts with y up and has both reset afterwards. Skeletons and states refer to
 * parsed data that the test keeps alive while they are used. Where a parser should report bad
 * input, stdout is captured around the call.
 */
#include "Spine/runtime/AnimationState.h"
#include "Spine/runtime/AnimationStateData.h"
#include "Spine/runtime/Atlas.h"
#include "Spine/runtime/Runtime.h"
#include "Spine/runtime/Skeleton.h"
#include "Spine/runtime/SkeletonData.h"
#include "Spine/runtime/SkeletonJson.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Restores the process-wide runtime settings after each test.
class SkeletonRuntime : public ::testing::Test {
protected:
    void SetUp() override
    {
        skel::setYDown(false);
        skel::Hooks hooks;
        // The hook captures this, so it must not outlive the fixture. It logs the full path,
        // folder included, while the dispose hook logs the bare page name.
        hooks.createTexture = [this](skel::AtlasPage& page, const std::string& path) {
            created.push_back(path);
            // Any non-null pointer marks the page as loaded, so no graphics context is needed.
            page.rendererObject = &page;
        };
        hooks.disposeTexture = [this](skel::AtlasPage& page) {
            disposed.push_back(page.name);
            page.rendererObject = nullptr;
        };
        skel::setHooks(hooks);
    }
    void TearDown() override
    {
        skel::setYDown(false);
        // Empty hooks drop the captured this before the fixture is destroyed.
        skel::setHooks(skel::Hooks());
    }

    // Yields null when the text is refused, so callers assert on the result before using it. The
    // data outlives the local reader. The atlas is needed only where a test looks at texture
    // coordinates or trimmed sizes.
    std::unique_ptr<skel::SkeletonData> read(const std::string& json, const skel::Atlas* atlas = nullptr)
    {
        skel::SkeletonJson reader(atlas);
        return reader.readSkeletonData(json);
    }

    std::vector<std::string> created;
    std::vector<std::string> disposed;
};

// Two pages, parted by the blank line. The first mixes good regions with an unknown key (colour)
// and a region whose xy has no numbers, and neither may spoil its neighbours. The second page's
// name climbs out of the atlas folder.
const char* kAtlas = "one.png\n"
                     "size: 200, 100\n"
                     "format: RGBA8888\n"
                     "filter: Linear, Linear\n"
                     "plain\n"
                     "  rotate: false\n"
                     "  xy: 20, 10\n"
                     "  size: 40, 30\n"
                     "  colour: mauve\n"
                     "turned\n"
                     "  rotate: true\n"
                     "  xy: 100, 0\n"
                     "  size: 40, 20\n"
                     "  orig: 50, 30\n"
                     "  offset: 3, 4\n"
                     "broken\n"
                     "  xy: nonsense\n"
                     "\n"
                     "../x.png\n"
                     "size: 64, 64\n"
                     "far\n"
                     "  xy: 0, 0\n"
                     "  size: 64, 64\n";

} // namespace

TEST_F(SkeletonRuntime, AtlasPagesRegionsAndUVs)
{
    // The parser reports on stdout, so the capture has to begin before the parse and end before
    // the log is searched.
    StdoutCapture capture;
    auto atlas = skel::Atlas::parse(kAtlas, "data/skeletons");
    std::string log = capture.finish();
    ASSERT_NE(atlas, nullptr);
    // The page with the refused path stays in the atlas, and its region "far" can still be found
    // below; it merely lacks a texture.
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_EQ(atlas->getPages()[0]->width, 200);
    EXPECT_EQ(atlas->getPages()[0]->height, 100);
    // Only the contained page gets a texture.
    EXPECT_EQ(created, std::vector<std::string>{"data/skeletons/one.png"});
    EXPECT_EQ(atlas->getPages()[1]->rendererObject, nullptr);
    EXPECT_NE(log.find("../x.png"), std::string::npos);
    EXPECT_NE(log.find("malformed"), std::string::npos);

    struct Case {
        const char* name;
        bool rotate;
        // Edges as fractions of the page, with v growing downwards. For "plain" on the 200 × 100
        // page, u is 20/200 = 0.1, v is 10/100 = 0.1, u2 is (20 + 40)/200 = 0.3 and v2 is (10 +
        // 30)/100 = 0.4.
        float u, v, u2, v2;
        // The size before blank edges were trimmed. Without an orig line it equals the packed
        // size, and the offset is 0.
        int origW, origH;
        float offsetX, offsetY;
    };
    const Case cases[] = {
        {"plain", false, 0.1f, 0.1f, 0.3f, 0.4f, 40, 30, 0, 0},
        // 40 × 20 turned occupies 20 × 40 of the page.
        {"turned", true, 0.5f, 0.0f, 0.6f, 0.4f, 50, 30, 3, 4},
        {"far", false, 0.0f, 0.0f, 1.0f, 1.0f, 64, 64, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const skel::AtlasRegion* region = atlas->findRegion(c.name);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->rotate, c.rotate);
        EXPECT_FLOAT_EQ(region->u, c.u);
        EXPECT_FLOAT_EQ(region->v, c.v);
        EXPECT_FLOAT_EQ(region->u2, c.u2);
        EXPECT_FLOAT_EQ(region->v2, c.v2);
        EXPECT_EQ(region->originalWidth, c.origW);
        EXPECT_EQ(region->originalHeight, c.origH);
        EXPECT_FLOAT_EQ(region->offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(region->offsetY, c.offsetY);
    }

    // A rotated region's corners turn: bottom left takes the page's bottom right.
    auto data = read(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"a"}],
        "skins":{"default":{"s":{"a":{"name":"turned","width":40,"height":20},
                                 "b":{"name":"plain","width":40,"height":30}}}}})",
        atlas.get());
    ASSERT_NE(data, nullptr);
    // Pairs of u and v in the order bottom left, top left, top right, bottom right, the same order
    // as the corner vertices. With rotation each corner takes the page corner a quarter turn away.
    const float turned[8] = {0.6f, 0.4f, 0.5f, 0.4f, 0.5f, 0.0f, 0.6f, 0.0f};
    const float plain[8] = {0.1f, 0.4f, 0.1f, 0.1f, 0.3f, 0.1f, 0.3f, 0.4f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(data->findAttachment(0, "a")->uvs[i], turned[i]) << i;
        EXPECT_FLOAT_EQ(data->findAttachment(0, "b")->uvs[i], plain[i]) << i;
    }

    // Only the first page has a texture to release, so the second must not reach the dispose hook.
    atlas.reset();
    EXPECT_EQ(disposed, std::vector<std::string>{"one.png"});
}

// The root is turned by 90 degrees, so the child's offset of 10 along x ends up on the y axis, at
// (0, 10). A y flip and y down each negate that, and together they cancel out.
TEST_F(SkeletonRuntime, BonePoseFlipsAndYDown)
{
    auto data = read(R"({"bones":[{"name":"root","rotation":90},{"name":"child","parent":"root","x":10}]})");
    ASSERT_NE(data, nullptr);
    struct Case {
        bool flipX, flipY, yDown;
        float x, y;
    };
    const Case cases[] = {
        {false, false, false, 0, 10},
        {false, false, true, 0, -10},
        {false, true, true, 0, 10},
        {false, true, false, 0, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY << c.yDown);
        // Set before the skeleton is built and posed, so that the whole pose is worked out under
        // one y direction.
        skel::setYDown(c.yDown);
        skel::Skeleton skeleton(*data);
        skeleton.flipX = c.flipX;
        skeleton.flipY = c.flipY;
        skeleton.updateWorldTransform();
        const skel::Bone* child = skeleton.findBone("child");
        EXPECT_NEAR(child->worldX, c.x, 1e-4);
        EXPECT_NEAR(child->worldY, c.y, 1e-4);
    }

    // Flip x mirrors x.
    auto offset = read(R"({"bones":[{"name":"root","rotation":30},{"name":"child","parent":"root","x":10}]})");
    skel::Skeleton plain(*offset);
    plain.updateWorldTransform();
    skel::Skeleton mirrored(*offset);
    mirrored.flipX = true;
    mirrored.updateWorldTransform();
    EXPECT_NEAR(mirrored.findBone("child")->worldX, -plain.findBone("child")->worldX, 1e-4);
    EXPECT_NEAR(mirrored.findBone("child")->worldY, plain.findBone("child")->worldY, 1e-4);
    // Guards the mirror check: if the child sat at x = 0, both signs would agree and prove
    // nothing. Here x is 10 × cos 30°, about 8.66.
    EXPECT_GT(plain.findBone("child")->worldX, 1.0f);
}

// Checks that trimmed edges are left out of the drawn quad. The attachment has no name of its own,
// so its key "r" finds the region.
TEST_F(SkeletonRuntime, RegionAttachmentCorners)
{
    auto atlas = skel::Atlas::parse("p.png\nsize: 100, 100\nr\n  xy: 0, 0\n  size: 30, 20\n  orig: 40, 40\n"
                                    "  offset: 5, 10\n",
        "");
    auto data = read(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"r"}],
        "skins":{"default":{"s":{"r":{"width":40,"height":40}}}}})",
        atlas.get());
    ASSERT_NE(data, nullptr);
    skel::Skeleton skeleton(*data);
    // The corners are computed from the bone's world transform, so this has to come first.
    skeleton.updateWorldTransform();
    const skel::Slot& slot = skeleton.getSlots()[0];
    ASSERT_NE(slot.getAttachment(), nullptr);
    float vertices[8];
    slot.getAttachment()->computeWorldVertices(*slot.bone, vertices);
    // The untrimmed 40 × 40 square is centred on the bone and spans -20 to 20. The packed 30 × 20
    // part starts 5 from the left and 10 from the bottom, so x runs from -20 + 5 = -15 to 15 and y
    // from -20 + 10 = -10 to 10.
    const float expected[8] = {-15, -10, -15, 10, 15, 10, 15, -10};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(vertices[i], expected[i], 1e-4) << i;
}

namespace {

// One small skeleton for all the timeline and state tests. "tick" and "once" keep the arm still
// and exist for their length of 1 second, which the second key sets; "tick" adds an event at 0.1.
// "other" names a missing bone, a missing slot and a timeline kind the reader doesn't know.
const char* kTimelines = R"({
  "bones":[{"name":"root"},{"name":"arm","parent":"root"}],
  "slots":[{"name":"s","bone":"arm","attachment":"a","color":"000000ff"}],
  "skins":{"default":{"s":{"a":{"width":10,"height":10},"b":{"width":20,"height":20}}}},
  "events":{"tick":{"string":"tock"}},
  "animations":{
    "linear":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}}},
    "wrap":{"bones":{"arm":{"rotate":[{"time":0,"angle":350},{"time":1,"angle":10}]}}},
    "stepped":{"bones":{"arm":{"rotate":[{"time":0,"angle":0,"curve":"stepped"},{"time":1,"angle":90}]}}},
    "bezier":{"bones":{"arm":{"translate":[{"time":0,"x":0,"y":0,"curve":[0.25,0,0.75,1]},{"time":1,"x":1,"y":0}]}}},
    "slot":{"slots":{"s":{"attachment":[{"time":0.5,"name":"b"}],
                          "color":[{"time":0,"color":"000000ff"},{"time":1,"color":"ffffffff"}]}}},
    "tick":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":0}]}},"events":[{"time":0.1,"name":"tick"}]},
    "once":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":0}]}}},
    "other":{"bones":{"ghost":{"rotate":[{"time":0,"angle":5}]},"arm":{"shear":[{"time":0}]}},
             "slots":{"nobody":{"color":[{"time":0,"color":"ff0000ff"}]}}},
    "empty":{}
  }
})";

} // namespace

TEST_F(SkeletonRuntime, TimelinesAtTheirMiddle)
{
    StdoutCapture capture;
    auto data = read(kTimelines);
    std::string log = capture.finish();
    ASSERT_NE(data, nullptr);
    // The shear timeline in "other" is skipped with a log line, and the rest of the file still
    // loads.
    EXPECT_NE(log.find("unknown kinds"), std::string::npos);
    EXPECT_FLOAT_EQ(data->findAnimation("empty")->duration, 0.0f);

    skel::Skeleton skeleton(*data);
    struct Case {
        const char* animation;
        float time;
        float rotation;
        float x;
    };
    // Past the last key the final value holds: "linear" stays at 90 at time 2. "wrap" goes the
    // short way from 350 to 10 and passes 360 halfway, not 180. A stepped key holds until the next
    // key's exact time. The bezier curve is symmetric, so half the time gives half the distance.
    const Case cases[] = {
        {"linear", 0.5f, 45.0f, 0.0f},
        {"linear", 2.0f, 90.0f, 0.0f},
        {"wrap", 0.5f, 360.0f, 0.0f},
        {"stepped", 0.5f, 0.0f, 0.0f},
        {"stepped", 0.99f, 0.0f, 0.0f},
        {"stepped", 1.0f, 90.0f, 0.0f},
        {"bezier", 0.5f, 0.0f, 0.5f},
        {"other", 0.5f, 0.0f, 0.0f},
        {"empty", 0.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.animation << " at " << c.time);
        // Clears what the case before left behind. "bezier" moves x to 0.5, and "other", which
        // comes next, expects 0.
        skeleton.setToSetupPose();
        data->findAnimation(c.animation)->apply(skeleton, c.time);
        float rotation = std::fmod(skeleton.findBone("arm")->rotation + 360.0f, 360.0f);
        float expected = std::fmod(c.rotation + 360.0f, 360.0f);
        // Measures the distance around the circle, so 359.9999 and 0 count as 0.0001 apart and not
        // as nearly a full turn.
        EXPECT_NEAR(std::fmin(std::fabs(rotation - expected), 360.0f - std::fabs(rotation - expected)), 0.0f, 1e-3);
        EXPECT_NEAR(skeleton.findBone("arm")->x, c.x, 1e-4);
    }

    // Attachments switch at their key; colours are half-way at the middle.
    const skel::Animation* slot = data->findAnimation("slot");
    skeleton.setToSetupPose();
    slot->apply(skeleton, 0.49f);
    EXPECT_EQ(skeleton.getSlots()[0].getAttachment(), data->findAttachment(0, "a"));
    skeleton.setToSetupPose();
    slot->apply(skeleton, 0.5f);
    EXPECT_EQ(skeleton.getSlots()[0].getAttachment(), data->findAttachment(0, "b"));
    EXPECT_NEAR(skeleton.getSlots()[0].r, 0.5f, 1e-4);
    EXPECT_NEAR(skeleton.getSlots()[0].a, 1.0f, 1e-4);
}

// Events are due at 0.1, 1.1, 2.1 and so on. Ten steps of 0.3 reach about 3.0, short of the one at
// 3.1, so exactly three fire.
TEST_F(SkeletonRuntime, LoopingEventsFireOncePerPass)
{
    auto data = read(kTimelines);
    skel::AnimationStateData stateData(*data);
    skel::AnimationState state(stateData);
    std::vector<std::string> fired;
    state.setListener([&](skel::AnimationState&, int, skel::AnimationState::EventType type,
                          const skel::KeyedEvent* event) {
        // The listener also hears of other event types; only keyed events are collected. The key
        // in "tick" has no string, so "tock" comes from the event's own definition.
        if (type == skel::AnimationState::EventType::Event)
            fired.push_back(event->data->name + "/" + event->stringValue);
    });
    ASSERT_NE(state.setAnimation(0, "tick", true), nullptr);
    int crossing = -1;
    for (int step = 1; step <= 10; ++step) {
        std::size_t before = fired.size();
        state.update(0.3f);
        // Compares the count before and after the update, so the event at 1.1 is known to fire in
        // the very step that wraps around, neither lost nor put off.
        if (step == 4 && fired.size() == before + 1)
            crossing = step; // 0.9 → 1.2 crosses the loop end
    }
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(crossing, 4);
    EXPECT_EQ(fired.front(), "tick/tock");

    // One large step over several loops fires once per loop.
    fired.clear();
    // Starting the animation anew puts its time back to 0, so 3.05 seconds pass 0.1, 1.1 and 2.1
    // but not 3.1.
    state.setAnimation(0, "tick", true);
    state.update(3.05f);
    EXPECT_EQ(fired.size(), 3u);
}

// The steps stop just short of a switch and then just past it, so an entry that starts too early
// or too late shows up.
TEST_F(SkeletonRuntime, QueuedEntriesStartOnTime)
{
    auto data = read(kTimelines);
    skel::AnimationStateData stateData(*data);
    skel::AnimationState state(stateData);
    // A dash stands for a track with nothing playing, which lets the steps compare plain names.
    auto current = [&] {
        const skel::TrackEntry* entry = state.getCurrent(0);
        return entry != nullptr ? entry->animation->name : std::string("-");
    };
    struct Step {
        float delta;
        const char* current;
    };
    // A positive delay counts from the previous entry's start.
    state.setAnimation(0, "tick", true);
    state.addAnimation(0, "linear", false, 2.0f);
    for (Step step : {Step{1.9f, "tick"}, Step{0.2f, "linear"}}) {
        state.update(step.delta);
        EXPECT_EQ(current(), step.current);
    }
    // The switch was due at 2.0 and the clock stands at 2.1. The new entry keeps the overshoot of
    // 0.1, so timing doesn't drift with the step size.
    EXPECT_NEAR(state.getCurrent(0)->time, 0.1, 1e-4);

    // A delay of 0 behind a non-looping entry starts at its duration.
    state.setAnimation(0, "once", false);
    state.addAnimation(0, "linear", false, 0.0f);
    for (Step step : {Step{0.99f, "once"}, Step{0.02f, "linear"}}) {
        state.update(step.delta);
        EXPECT_EQ(current(), step.current);
    }

    // On an empty track the delay counts from now; clearing shows the setup pose.
    state.clearTrack(0);
    EXPECT_EQ(current(), "-");
    state.addAnimation(0, "linear", false, 0.5f);
    state.update(0.4f);
    EXPECT_EQ(current(), "-");
    state.update(0.2f);
    EXPECT_EQ(current(), "linear");
    skel::Skeleton skeleton(*data);
    state.apply(skeleton);
    // Gives the arm a visible turn first, so that the 0 after clearing shows a real reset and not
    // a skeleton that was left untouched.
    EXPECT_GT(skeleton.findBone("arm")->rotation, 1.0f);
    state.clearTrack(0);
    state.apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->rotation, 0.0f);

    // Unknown names and other tracks are refused.
    EXPECT_EQ(state.setAnimation(0, "nothing", true), nullptr);
    EXPECT_EQ(state.setAnimation(1, "linear", true), nullptr);
}

TEST_F(SkeletonRuntime, OutsideInputIsBounded)
{
    // Over 8 MiB, and over the bone count, is refused; odd values read as defaults.
    std::string huge(skel::kMaxFileBytes + 1, ' ');
    EXPECT_EQ(read(huge), nullptr);
    std::string bones = R"({"bones":[)";
    // Builds 1100 bones with distinct names, b0 to b1099, with a comma before each but the first,
    // so the list is well-formed JSON and its length is what gets it refused.
    for (int i = 0; i < 1100; ++i)
        bones += std::string(i ? "," : "") + R"({"name":"b)" + std::to_string(i) + R"("})";
    bones += "]}";
    StdoutCapture capture;
    EXPECT_EQ(read(bones), nullptr);
    EXPECT_NE(capture.finish().find("bones"), std::string::npos);
    EXPECT_EQ(read("not json"), nullptr);
    // Valid JSON, but the root is an array where an object is needed.
    EXPECT_EQ(read("[1,2]"), nullptr);
    // 1e999 is beyond the range of a double, the rotation is a word and the key's time is
    // negative. The file still loads, and the bad x reads as 0.
    auto odd = read(R"({"bones":[{"name":"r","x":1e999,"rotation":"ninety"}],"animations":{"a":{"bones":{"r":{"rotate":[{"time":-5,"angle":1e999}]}}}}})");
    ASSERT_NE(odd, nullptr);
    EXPECT_FLOAT_EQ(odd->getBones()[0].x, 0.0f);
    skel::Skeleton skeleton(*odd);
    odd->getAnimations()[0].apply(skeleton, 0.0f);
    skeleton.updateWorldTransform();
    // An infinity let through by the reader would spread through the transforms, so the posed
    // result is checked as well as the parsed value.
    EXPECT_TRUE(std::isfinite(skeleton.getBones()[0].worldX));

    // Missing files read as nothing.
    EXPECT_EQ(skel::Atlas::readFile("/no/such/file.atlas"), nullptr);
    skel::SkeletonJson reader(nullptr);
    EXPECT_EQ(reader.readSkeletonDataFile("/no/such/file.json"), nullptr);
}
