// One frame of the hint menu as the portrait screen shows it: the sample's
// "hint/hint.xml" with level 1 owned, level 2 counting down to its free hint
// and level 3 owned; update plus render through the drawing recorder. The
// items refresh every frame, so steady frames should allocate nothing: the
// benchmark reports the allocations of one frame after the first.
#include "../AllocationCounter.h"
#include "support/BuildPaths.h"

#include "core/Config.h"
#include "screens/AdHintListener.h"
#include "screens/HintDialog.h"
#include "screens/ScreensTestSupport.h"
#include "shop/CommodityManager.h"
#include "support/DrawRecorder.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int64_t kHintBenchNow = 1700000000;

struct ShownHintMenu {
    ScreensEnvironment env;
    std::unique_ptr<HintDialog> menu;

    ShownHintMenu()
    {
        env.makeCurrentGame();
        env.application().setCurrentTime(kHintBenchNow);
        env.writeLayout(HintDialog::kDefaultLayoutFile,
                        TempDir::read(BuildPaths::sourceDir() + "/bundle/aspect/320x568/hint/hint.xml"));
        env.dir().write("goods/commodities.xml", "<Commodities><Commodity name=\"hint1\"/><Commodity name=\"hint2\"/>"
                                                 "<Commodity name=\"hint3\"/></Commodities>");
        env.application().getCommodityManager()->loadFolder(env.dir().file("goods"));
        Config& config = *env.application().getConfig();
        config.setUInt("initgame_params_hint1", 5);
        config.setUInt("initgame_params_hint2", 0);
        config.setUInt("hint2_timeout", static_cast<uint64_t>(kHintBenchNow + 300));
        config.setUInt("initgame_params_hint3", 1);
        env.addFont("medium", 20);
        env.addFont("small", 14);
        env.addFont("veryverysmall", 10);
        menu = std::make_unique<HintDialog>();
        menu->willAppear();
        frame();
    }
    ~ShownHintMenu()
    {
        menu->willDisappear();
        menu->didDisappear();
        menu.reset();
        AdHintListener::instance().clear();
    }
    ShownHintMenu(const ShownHintMenu&) = delete;
    ShownHintMenu& operator=(const ShownHintMenu&) = delete;

    void frame()
    {
        menu->update(JTime::fromMilliseconds(16));
        menu->render();
    }
};

void BM_HintMenuFrame(benchmark::State& state)
{
    ShownHintMenu shown;
    DrawRecorder recorder;
    shown.frame();
    for (auto _ : state) {
        recorder.clear();
        shown.frame();
    }
    recorder.clear();
    const uint64_t before = benchAllocations.load();
    shown.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(benchAllocations.load() - before);
    state.counters["operations"] = static_cast<double>(recorder.size());
}
BENCHMARK(BM_HintMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
