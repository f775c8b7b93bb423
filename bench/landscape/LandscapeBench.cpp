// The landscape game field with a group of 40 opened elements shown on both
// sides: an idle frame (update and render through the drawing recorder), the
// rebuild of a page after a reaction changed its list, and a burst of both
// groups opening until the field is idle again. Steady idle frames should
// allocate nothing; pages rebuild only when their group or list changed.
#include "../AllocationCounter.h"

#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/BaseGroupLandscapeWidgetElements.h"
#include "screens/GroupLandscapeGameWidget.h"
#include "screens/GroupLandscapeWidgetGroups.h"
#include "screens/ScreensTestSupport.h"
#include "support/DrawRecorder.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Each benchmark builds its own Field, which writes a small game and its layouts to a temporary
// folder, loads them and steps the widget through frames(). A call to openGroups or
// queueShowGroups starts a change, and settle() then runs frames until the field is neither busy
// nor has anything queued. The recorder is cleared at the start of each frame, so it holds the
// operations of the last frame alone. Allocations are counted just in the idle benchmark, on one
// extra frame after the timed loop.
constexpr int kElements = 40;
// A fixed step keeps frame counts independent of the machine's speed: a flight of 0.2 seconds
// takes 13 steps, as 12 cover only 192 ms.
const JTime kBenchStep = JTime::fromMilliseconds(16);

std::string benchSide(const std::string& name, int x)
{
    std::string slots;
    // The slots fill 5 rows of 8, named 0 to 39; slot 39 lies at x = 420, y = 440. Columns are 60
    // apart and slots 80 wide, so neighbours in a row overlap by 20.
    for (int i = 0; i < kElements; ++i)
        slots += "<Widget name=\"" + std::to_string(i) + "\" x=\"" + std::to_string((i % 8) * 60) + "\" y=\"" +
                 std::to_string((i / 8) * 110) + "\" width=\"80\" height=\"100\"/>";
    return "<PaneController name=\"" + name + "\" x=\"" + std::to_string(x) +
           "\" y=\"0\" width=\"500\" height=\"768\"><Widget name=\"game\" width=\"500\" height=\"768\">"
           "<GroupLandscapeWidgetGroups name=\"groups\" width=\"500\" height=\"768\"/>"
           "<GroupLandscapeWidgetElements name=\"elements\" width=\"500\" height=\"768\">"
           "<Widget name=\"group_placeholder\" x=\"0\" y=\"0\" width=\"48\" height=\"48\"/>"
           "<Widget name=\"elements_placeholder\" x=\"10\" y=\"60\" width=\"480\" height=\"700\">" +
           slots + "</Widget></GroupLandscapeWidgetElements></Widget></PaneController>";
}

struct Field {
    TempDir data;
    std::unique_ptr<ScreensEnvironment> env;
    std::unique_ptr<GroupLandscapeGameWidget> field;
    DrawRecorder recorder;

    Field()
    {
        std::string elements = "<Elements>";
        std::string start = "<Start>";
        for (int i = 0; i < kElements; ++i) {
            // Starting at 100 gives every name three digits, E100 to E139, so sorting by text and
            // by number agree.
            const std::string name = "E" + std::to_string(100 + i);
            elements += "<Element group=\"Big\">" + name + "</Element>";
            start += "<Element>" + name + "</Element>";
        }
        // This element belongs to the group but is missing from the start list, so that a
        // benchmark can open it later.
        elements += "<Element group=\"Big\">Late</Element></Elements>";
        data.write("data/zemble_orin.xml", "<Game><Package name=\"big\" file=\"big.xml\" unlocked=\"1\"/></Game>");
        data.write("data/big.xml", "<Episode><Elements>elements.xml</Elements><Reactions>reactions.xml</Reactions>" +
                                       start + "</Start><Save>big_save.xml</Save></Episode>");
        data.write("data/elements.xml", elements);
        data.write("data/reactions.xml", "<Reactions/>");
        env = std::make_unique<ScreensEnvironment>();
        env->addFont("small", 12);
        // The game's files have to be on disk by now, since the environment is pointed at their
        // folder here.
        env->makeCurrentGame(data.file("data"), "big");
        env->writeLayout("bench_field.xml", "<Widget name=\"game\" width=\"1024\" height=\"768\">" +
                                                benchSide("left", 0) + benchSide("right", 512) + "</Widget>");
        env->writeLayout(GroupLandscapeWidgetGroups::kGridFile,
                         "<Widget><Widget name=\"1\"><Widget name=\"0\" width=\"1\" height=\"1\"/></Widget></Widget>");
        field = std::make_unique<GroupLandscapeGameWidget>();
        field->loadXmlFile("bench_field.xml");
        field->willAppear();
        // A few frames run before any benchmark takes over, so first-time work after appearing is
        // not measured.
        frames(3);
    }
    ~Field()
    {
        // The widget is told that it disappears, then destroyed, while the environment and the
        // recorder still exist. The temporary folder is a member and goes last.
        field->didDisappear();
        field.reset();
        env.reset();
    }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            recorder.clear();
            field->update(kBenchStep);
            field->render();
        }
    }
    int settle()
    {
        int n = 0;
        // At least one frame runs, so a change that was just requested gets an update before the
        // field is asked whether it is idle. The limit of 500 frames, 8 seconds of simulated time,
        // ends a field that never comes to rest; the result is then 500 and no error is raised.
        do {
            frames(1);
            ++n;
        } while ((field->isBusy() || !field->getQueue().empty()) && n < 500);
        return n;
    }
};

void BM_LandscapeIdleFrame(benchmark::State& state)
{
    Field f;
    f.field->openGroups("Big", "Big", true);
    f.settle();
    // Extra frames after the field has settled, so that the loop starts from a steady state.
    f.frames(3);
    for (auto _ : state)
        f.frames(1);
    // The count covers this single frame and is not an average over the loop.
    const uint64_t before = benchAllocations.load();
    f.frames(1);
    state.counters["allocs_per_frame"] = static_cast<double>(benchAllocations.load() - before);
    state.counters["placed"] = static_cast<double>(f.field->getElementPage(0)->getPlacedItems().size());
    state.counters["operations"] = static_cast<double>(f.recorder.size());
}
BENCHMARK(BM_LandscapeIdleFrame)->Unit(benchmark::kMicrosecond);

// A reaction opened one more element of the shown group: the page's list
// changed, so the next frame rebuilds it.
void BM_LandscapePageRebuild(benchmark::State& state)
{
    Field f;
    f.field->openGroups("Big", "Big", true);
    f.settle();
    Game& game = *f.env->application().getGameFlow()->getCurrentGame();
    BaseGroupLandscapeWidgetElements& page = *f.field->getElementPage(0);
    for (auto _ : state) {
        // The page is set directly, without a frame of the whole field, so updating and rendering
        // stay out of the time.
        page.setGroup("Big");
        benchmark::DoNotOptimize(page.getPlacedItems().size());
    }
    // The timed passes all work on the 40 starting elements. The late one is opened once
    // afterwards, and the counter is read from the page set up with it.
    game.openElement("Late", 0, false);
    page.setGroup("Big");
    state.counters["placed"] = static_cast<double>(page.getPlacedItems().size());
}
BENCHMARK(BM_LandscapePageRebuild)->Unit(benchmark::kMicrosecond);

// Both groups open with their 0.2-second flights, frame by frame until idle;
// then they close at once for the next round.
void BM_LandscapeGroupOpenBurst(benchmark::State& state)
{
    Field f;
    int frames = 0;
    for (auto _ : state) {
        f.field->queueShowGroups(true, "Big", true, "Big");
        // One iteration is the whole burst, not one frame; the counter reports the frame count of
        // the last burst.
        frames = f.settle();
        state.PauseTiming();
        // Both sides are emptied outside the timing, since the next round would otherwise find the
        // group already open.
        f.field->openGroups("", "", true);
        f.settle();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LandscapeGroupOpenBurst)->Unit(benchmark::kMicrosecond);

} // namespace
