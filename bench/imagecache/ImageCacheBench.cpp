// The image cache: the hit path of a lookup and its release, preloading on the
// loader thread against synchronous loads, purging, and the region lookups of
// the group and element registries. Runs on a hidden window's GL context over
// the image cache test fixtures; nothing is written.
#include "application/Application.h"
#include "core/Device.h"
#include "graphics/ElementImagesManager2.h"
#include "graphics/ScalingImage.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "support/BuildPaths.h"
#include "support/GLTestContext.h"
#include "support/NullDevice.h"
#include "graphics/ScreenScaler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// One GL context, device and application for the whole run.
struct BenchWorld {
    // Order matters: the environment is set before the GL context is made, because SDL and Mesa
    // read it then, and the device is in place before the application is constructed. Values
    // already in the environment are kept.
    BenchWorld()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "0", 0);
        gl = std::make_unique<GLTestContext>(16, 16);
        Device::setInstance(new NullDevice);
        application = std::make_unique<Application>();
        Application::setInstance(application.get());
        application->setDataRoot(BuildPaths::fixturesDir() + "/imagecache");
        // A design size of 1024 x 768 at pixel scale 2 gives 2048 x 1536 pixels, the resolution
        // that setLevels() puts at level 0.
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setPixelScale(2.0f);
    }
    // The application goes before the GL context, so pictures in its cache are destroyed while the
    // context is still there. The global instances are cleared too, so none points to a destroyed
    // object.
    ~BenchWorld()
    {
        Application::setInstance(nullptr);
        application.reset();
        Device::setInstance(nullptr);
        ScreenScaler::instance().reset();
        gl.reset();
    }
    std::unique_ptr<GLTestContext> gl;
    std::unique_ptr<Application> application;
};

BenchWorld& world()
{
    static BenchWorld instance;
    return instance;
}

// Level 0 holds full-size pictures at scale 1, level 1 half-size ones at scale 2, so 1024 x 2
// covers the same 2048. Each cache used in this file gets these levels before its first lookup.
void setLevels(ImageManager& cache)
{
    cache.setResolution(0, ImageResolution{"2048x1536", 1.0f});
    cache.setResolution(1, ImageResolution{"1024x768", 2.0f});
}

// Names grid/g00.png to grid/g39.png; the two-digit padding has to match the fixture files.
std::vector<std::string> gridNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "grid/g%02d.png", i);
        names.push_back(name);
    }
    return names;
}

// The first getImage() loads the picture, and its reference is held through the whole loop. Each
// timed pass therefore only takes and returns a second reference, and the picture never becomes
// unused in between. The last releaseImage() returns the first reference. A missing picture ends
// the benchmark with an error rather than timing failed lookups.
void hitPath(benchmark::State& state, const std::string& name)
{
    world();
    ImageManager cache;
    setLevels(cache);
    if (cache.getImage(name) == nullptr) {
        state.SkipWithError("the fixture picture did not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.getImage(name));
        cache.releaseImage(name);
    }
    cache.releaseImage(name);
}

void BM_HitLevel0(benchmark::State& state)
{
    hitPath(state, "both.png");
}
BENCHMARK(BM_HitLevel0);

// Found at level 1 behind a failed level 0.
void BM_HitBehindFailedLevel(benchmark::State& state)
{
    hitPath(state, "lowonly.png");
}
BENCHMARK(BM_HitBehindFailedLevel);

// Times `load` on a fresh cache for each run; making and destroying the cache
// are not timed.
template <class Load>
void onFreshCaches(benchmark::State& state, Load load)
{
    world();
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that its destruction can be placed inside the paused part; a local
        // object would be destroyed after timing had resumed.
        auto cache = std::make_unique<ImageManager>();
        setLevels(*cache);
        state.ResumeTiming();
        load(*cache);
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
}

// All 40 requests are queued first, then each entry is awaited in turn. The wait ends on any state
// but Loading, so a failed picture cannot hang the loop. The main thread sleeps while it waits, so
// wall time, not CPU time, is the figure to compare with the synchronous loads; the 100
// microsecond naps add a little to it.
void BM_Preload40OnTheLoader(benchmark::State& state)
{
    const std::vector<std::string> names = gridNames();
    onFreshCaches(state, [&names](ImageManager& cache) {
        for (const std::string& name : names)
            cache.preloadImage(name, false, false, 0);
        for (const std::string& name : names) {
            ImageManager::EntryInfo info;
            // An entry that is not found yet counts as still pending, the same as one that is
            // loading.
            while (!cache.findEntry(cache.getKey(name, 0), info) || info.state == ImageEntryState::Loading)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
}
BENCHMARK(BM_Preload40OnTheLoader)->Unit(benchmark::kMillisecond);

void BM_Load40Synchronously(benchmark::State& state)
{
    const std::vector<std::string> names = gridNames();
    // The references are not released here; the cache is destroyed with them after each pass,
    // outside the timing.
    onFreshCaches(state, [&names](ImageManager& cache) {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(cache.getImage(name));
    });
}
BENCHMARK(BM_Load40Synchronously)->Unit(benchmark::kMillisecond);

void BM_Purge1000Unreferenced(benchmark::State& state)
{
    world();
    ImageManager cache;
    setLevels(cache);
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("purge/p" + std::to_string(i) + ".png");
    for (auto _ : state) {
        state.PauseTiming();
        // The pictures are added and never fetched, so nobody holds a reference and the purge can
        // take all 1,000. It empties the cache, so it has to be filled again, untimed, before each
        // pass.
        for (const std::string& name : names)
            cache.addImage(name, std::make_unique<ScalingImage>());
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache.purgeUnused());
    }
}
BENCHMARK(BM_Purge1000Unreferenced)->Unit(benchmark::kMicrosecond);

void BM_RegionLookups(benchmark::State& state)
{
    BenchWorld& w = world();
    // The registries are given no cache of their own, so the levels are set on the application's,
    // before any path or atlas is looked up.
    setLevels(*w.application->getImageManager());
    GroupImagesManager groups;
    groups.load(w.application->getResolutionPath("groups/groups.xml", 0));
    ElementImagesManager2 elements;
    elements.load("elements/atlases.xml");
    const std::string element = state.range(0) == 0 ? "Water" : "Fire";
    const std::string group = "Water";
    for (auto _ : state) {
        // Argument 0 times the element lookup and 1 the group lookup. The test is made inside the
        // loop in both cases, so its small cost is the same for each. Both registries are loaded
        // before timing starts.
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(elements.getElementRegion(element));
        else
            benchmark::DoNotOptimize(groups.getGroupRegion(group));
    }
    state.SetLabel(state.range(0) == 0 ? "getElementRegion" : "getGroupRegion");
}
BENCHMARK(BM_RegionLookups)->Arg(0)->Arg(1);

} // namespace
