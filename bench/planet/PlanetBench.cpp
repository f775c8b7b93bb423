// The planet after a main-game reaction: the model's refresh with its save
// over the sample bundle's main chain; the mission manager's reaction that
// searches a target, on "main_game_1" and on the generated 2,000-element
// package; one camera frame with all three motions running, with the heap
// allocations of a frame; and a frame of the sample planet screen, at rest
// and with ten overview effect groups running.
#include "../AllocationCounter.h"
#include "../GeneratedPackage.h"

#include "application/Application.h"
#include "core/Config.h"
#include "core/JTime.h"
#include "graphics/ScreenScaler.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "planet/PlanetAppearEffects.h"
#include "planet/PlanetControl.h"
#include "planet/PlanetLayout.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetMissionMng.h"
#include "screens/ScreensTestSupport.h"
#include "support/BuildPaths.h"
#include "ui/Widget.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The sample bundle's planet and chain, with the main package current.
struct SampleWorld {
    ScreensEnvironment env;
    SampleWorld()
    {
        std::filesystem::create_directories(env.dir().file("resolution/r/planet"));
        std::filesystem::copy_file(BuildPaths::bundleDir() + "/resolution/1024x768/planet/planet.xml",
                                   env.dir().file("resolution/r/planet/planet.xml"));
        env.makeCurrentGame(BuildPaths::bundleDir() + "/data", "main_game_1");
    }
    ~SampleWorld()
    {
        PlanetLogic::destroy();
        PlanetMissionMng::destroy();
    }
};

// The generated package with a planet layer for every element and its first
// hundred elements opened.
struct GeneratedWorld {
    ScreensEnvironment env;
    GeneratedWorld()
    {
        const std::string data = env.dir().file("generated");
        std::filesystem::create_directories(data);
        generated_package::write(data);
        std::string layers;
        for (int i = 0; i < generated_package::kElements; ++i)
            layers += "<Layer name=\"" + generated_package::elementName(i) + "\"/>\n";
        env.dir().write("resolution/r/planet/planet.xml", layers);
        env.makeCurrentGame(data, "xml");
        Game* game = env.application().getGameFlow()->getGame("xml");
        for (int i = 0; i < 100; ++i)
            game->openElement(generated_package::elementName(i), 0, false);
    }
    ~GeneratedWorld()
    {
        PlanetLogic::destroy();
        PlanetMissionMng::destroy();
    }
};

void BM_PlanetLogicReaction(benchmark::State& state)
{
    SampleWorld world;
    PlanetLogic& planet = PlanetLogic::instance();
    for (auto _ : state)
        planet.onReaction();
    state.counters["elements"] = static_cast<double>(planet.getElements().size());
}
BENCHMARK(BM_PlanetLogicReaction)->Unit(benchmark::kMicrosecond);

// The second counted reaction of a fresh manager: the target search, the
// mission and its reward pack, the save.
template <class World>
void missionReaction(benchmark::State& state)
{
    World world;
    PlanetLogic::instance();
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    int64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        missions.clear();
        missions.onReaction();
        state.ResumeTiming();
        missions.onReaction();
        made += static_cast<int64_t>(missions.getMissions().size());
    }
    state.counters["missions_made"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

void BM_MissionReactionSample(benchmark::State& state)
{
    missionReaction<SampleWorld>(state);
}
BENCHMARK(BM_MissionReactionSample)->Unit(benchmark::kMicrosecond);

void BM_MissionReactionGenerated(benchmark::State& state)
{
    missionReaction<GeneratedWorld>(state);
}
BENCHMARK(BM_MissionReactionGenerated)->Unit(benchmark::kMicrosecond);

void BM_PlanetCameraFrame(benchmark::State& state)
{
    ScreenScaler::instance().reset();
    ScreenScaler::instance().setDesignSize(1024, 768);
    Widget screen;
    screen.setFrame(ofRectangle(0, 0, 1024, 768));
    Widget planet;
    planet.setFrame(ofRectangle(0, 0, 560, 560));
    screen.addChild(&planet, 0, false);
    PlanetControl control;
    control.setWidget(&planet);
    const JTime frame = JTime::fromSeconds(1.0 / 60.0);
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Long motions, started again before they end.
        if (frames % 600 == 0) {
            control.getMover()->moveBy(ofPoint(200, 120), JTime::fromSeconds(20.0), PlanetMover::SineInOut);
            control.getScaler()->zoomTo(JTime::fromSeconds(20.0), frames % 1200 == 0 ? 1.0f : -1.0f);
            control.getRotate()->rotateBy(JTime::fromSeconds(20.0), PlanetRotate::Timed, 170.0f);
        }
        const uint64_t before = benchAllocations.load();
        control.update(frame);
        allocations += benchAllocations.load() - before;
        ++frames;
        benchmark::DoNotOptimize(planet.getScaleX());
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    ScreenScaler::instance().reset();
}
BENCHMARK(BM_PlanetCameraFrame)->Unit(benchmark::kNanosecond);

// The sample planet screen on the sample planet, shown once intro and
// appearance are over.
struct ScreenWorld : SampleWorld {
    std::unique_ptr<PlanetLayout> layout;
    ScreenWorld()
    {
        ScreenScaler::instance().reset();
        ScreenScaler::instance().setDesignSize(1024, 768);
        std::ifstream in(BuildPaths::bundleDir() + "/aspect/1024x768/planet_screen.xml");
        std::stringstream text;
        text << in.rdbuf();
        env.writeLayout("planet_screen.xml", text.str());
        env.application().getConfig()->setBool("showed_intro", true);
        layout = std::make_unique<PlanetLayout>();
        layout->setLayoutName("Planet");
        layout->loadXmlFile("planet_screen.xml");
        layout->willAppear();
        layout->didAppear();
    }
    ~ScreenWorld()
    {
        layout->willDisappear();
        layout->didDisappear();
        layout.reset();
        PlanetAppearEffects::setRunning(false);
        ScreenScaler::instance().reset();
    }
};

const JTime kScreenFrame = JTime::fromSeconds(1.0 / 60.0);

void BM_PlanetScreenFrame(benchmark::State& state)
{
    ScreenWorld world;
    // Past the opening animations.
    for (int i = 0; i < 600; ++i)
        world.layout->update(kScreenFrame);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations.load();
        world.layout->update(kScreenFrame);
        allocations += benchAllocations.load() - before;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlanetScreenFrame)->Unit(benchmark::kMicrosecond);

// Ten elements of the chain brought in by the overview at once; a frame of the
// screen while their groups run (started again whenever they have ended).
void BM_PlanetOverviewEffects(benchmark::State& state)
{
    ScreenWorld world;
    PlanetLogic& planet = PlanetLogic::instance();
    std::vector<PlanetElement*> chosen;
    for (const auto& entry : planet.getElements()) {
        if (!entry.second->isInitial() && entry.second->getImage() != nullptr && chosen.size() < 10)
            chosen.push_back(entry.second.get());
    }
    int64_t groups = 0;
    for (auto _ : state) {
        if (world.layout->getEffects().getGroupCount() == 0) {
            state.PauseTiming();
            for (PlanetElement* element : chosen) {
                element->setOpened(true);
                element->setShowedTime(0);
            }
            PlanetAppearEffects& effects = world.layout->getEffects();
            effects.setMode(PlanetAppearEffects::Overview);
            world.layout->getControl().getScaler()->zoomTo(JTime::zero, -1.0f);
            for (size_t i = 0; i < chosen.size(); ++i)
                effects.showNext();
            state.ResumeTiming();
        }
        world.layout->update(kScreenFrame);
        groups += static_cast<int64_t>(world.layout->getEffects().getGroupCount());
    }
    state.counters["groups"] = benchmark::Counter(static_cast<double>(groups), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlanetOverviewEffects)->Unit(benchmark::kMicrosecond);

} // namespace
