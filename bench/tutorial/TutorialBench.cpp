// The tutorials in a running game: the game flow's evaluation of the sample's
// four tutorial steps while they are settled, and the update of twenty arrows,
// with the heap allocations of a steady frame.
#include "../AllocationCounter.h"

#include "application/Application.h"
#include "core/JTime.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicCondition.h"
#include "screens/ScreensTestSupport.h"
#include "support/BuildPaths.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/TutorialCreateLava.h"
#include "tutorial/TutorialShowHint.h"
#include "tutorial/TutorialShowSearch.h"
#include "tutorial/TutorialHintDialog.h"
#include "ui/Layout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_SettledStepsEvaluation(benchmark::State& state)
{
    ScreensEnvironment env;
    env.makeCurrentGame(BuildPaths::bundleDir() + "/data", "main_game_1");
    ConditionMap steps;
    steps.emplace("tut_1_lava", std::make_unique<TutorialCreateLava>());
    steps.emplace("tut_2_search", std::make_unique<TutorialShowSearch>());
    steps.emplace("tut_3_hint_dialog", std::make_unique<TutorialHintDialog>());
    steps.emplace("tut_4_hint", std::make_unique<TutorialShowHint>());
    // Each step gets its id first, is checked once, and is then marked completed and reset, so the
    // timed loop meets only steps in that settled state. The cast is unchecked: whatever is put
    // into this map must derive from TutorialCondition.
    for (auto& [id, step] : steps) {
        step->setId(id);
        static_cast<TutorialCondition&>(*step).check(); // no screen: settles the ones that can
        step->setCompleted();
        step->reset();
    }
    // The map does not change during the loop, so every iteration repeats the same search.
    for (auto _ : state)
        benchmark::DoNotOptimize(findActiveCondition(steps));
}
BENCHMARK(BM_SettledStepsEvaluation)->Unit(benchmark::kNanosecond);

void BM_TwentyArrowsUpdate(benchmark::State& state)
{
    Layout screen;
    std::vector<TutorialArrow*> arrows;
    for (int i = 0; i < 20; ++i) {
        auto* arrow = new TutorialArrow("arrow");
        // The screen owns the arrows; the vector only keeps plain pointers for the timed loop and
        // must not be used after the screen is gone.
        arrow->setOwnedByParent(true);
        arrow->setPosition(ofPoint(10.0f * i, 20.0f, 0.0f));
        screen.addChild(arrow, 2000, true);
        arrows.push_back(arrow);
    }
    const JTime frame = JTime::fromMilliseconds(16);
    // One update of the whole screen before measuring keeps the work of a first frame out of the
    // figures.
    screen.update(frame);
    uint64_t allocations = 0;
    // The arrows are updated directly and not through the screen, so the layout's own traversal is
    // not counted. Allocations are summed over all iterations, and the counter divides them by the
    // iteration count.
    for (auto _ : state) {
        const uint64_t before = benchAllocations.load();
        for (TutorialArrow* arrow : arrows)
            arrow->update(frame);
        allocations += benchAllocations.load() - before;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TwentyArrowsUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
