// The ads: one steady frame of the house video on the host overlay (the
// sample's movie, caption, progress bar and close button), and the
// manager's return-ad rules A and B over a range list of ten ranges.
#include "../../tests/support/NullDevice.cpp"
#include "support/BuildPaths.h"
#include "support/GLTestContext.h"

#include "../AllocationCounter.h"
#include "ads/IOSAdvertisementManager.h"
#include "application/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "graphics/ofGraphics.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdCatalogue.h"
#include "platform/host/HouseAdPanel.h"
#include "utils/ofUtils.h"

#include "../../tests/support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The phone's window: 320 x 568 points at two pixels a point.
GLTestContext& adsGl()
{
    static GLTestContext& context = *[] {
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(640, 1136);
    }();
    return context;
}

void BM_HouseVideoSteadyFrame(benchmark::State& state)
{
    GLTestContext& gl = adsGl();
    if (!gl.ok()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    ofSetDataPathRoot(BuildPaths::sourceDir() + "/bundle/");
    DeviceProfile::setCurrent(DeviceProfile::phone());
    const HouseAdCatalogue catalogue = HouseAdCatalogue::read(BuildPaths::sourceDir() + "/bundle/ads/house_ads.xml");
    // The fixed step: the first frame waits for the first picture.
    HostClock::setFixedStep(20);
    HostOverlay& overlay = HostOverlay::instance();
    auto panel = std::make_unique<HouseAdPanel>(HouseAdPanel::Kind::Rewarded, "hint1", 10, 10, 0);
    panel->setMovie(catalogue.video());
    const HouseAdPanel* shown = panel.get();
    overlay.push(std::move(panel));
    // Within the first picture: the frame's work without a picture change.
    const uint64_t now = 50000;
    gl.beginFrame();
    overlay.updateItems(now);
    overlay.draw(640, 1136);
    glFinish();
    if (shown->dumpLine().find(" frame=1/10 ") == std::string::npos) {
        state.SkipWithError("the sample video does not play");
        return;
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations.load();
        overlay.updateItems(now);
        overlay.draw(640, 1136);
        allocations += benchAllocations.load() - before;
        state.PauseTiming();
        glFinish();
        gl.beginFrame();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    overlay.clearItems();
    overlay.releaseTextures();
    ofResetDrawingState();
    HostClock::useRealTime();
    DeviceProfile::setCurrent(DeviceProfile::tablet());
}
BENCHMARK(BM_HouseVideoSteadyFrame)->Unit(benchmark::kMicrosecond);

// An application over the sample bundle's default configuration (nothing
// read or written) with ads on, a last ad long ago and ten ranges, the
// player's count in the last one, so every range is read.
struct RulesBench {
    RulesBench()
    {
        auto* device = new NullDevice;
        device->gameType = Device::GAME_TYPE_FREE;
        Device::setInstance(device);
        app = std::make_unique<Application>();
        app->setDataRoot(BuildPaths::sourceDir() + "/bundle");
        Application::setInstance(app.get());
        app->createConfig();
        app->setCurrentTime(1700000000);
        Config& config = *app->getConfig();
        // The range list's key is empty: only a default can hold it.
        config.setDefaultString(cfgkey::ad_show_ranges, "[[1, 2], [4, 5], [7, 8], [10, 11], [13, 14], [16, 17], "
                                                        "[19, 20], [22, 23], [25, 26], [28, 40]]");
        config.setBool(cfgkey::ad_enabled, true);
        config.setUInt(cfgkey::social_net_last_ad_show, 1600000000);
        manager.setOpenedElementsCounter([] { return int64_t{28}; });
    }
    std::unique_ptr<Application> app;
    IOSAdvertisementManager manager;
};

RulesBench& rulesBench()
{
    static RulesBench* shared = new RulesBench;
    return *shared;
}

void BM_ReturnAdRule(benchmark::State& state)
{
    IOSAdvertisementManager& manager = rulesBench().manager;
    if (!manager.allowsReturnAd()) {
        state.SkipWithError("rule A refuses the bench's set-up");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.allowsReturnAd());
}
BENCHMARK(BM_ReturnAdRule)->Unit(benchmark::kMicrosecond);

void BM_ReactionReturnAdRule(benchmark::State& state)
{
    IOSAdvertisementManager& manager = rulesBench().manager;
    if (!manager.allowsReactionReturnAd()) {
        state.SkipWithError("rule B refuses the bench's set-up");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.allowsReactionReturnAd());
}
BENCHMARK(BM_ReactionReturnAdRule)->Unit(benchmark::kMicrosecond);

} // namespace
