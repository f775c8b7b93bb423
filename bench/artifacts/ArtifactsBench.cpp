// The artifacts: the availability check after a reaction with 300 discovered
// elements and 40 artifacts, writing the state file, an appearance of the
// artifacts menu filling 40 slots, and a frame of the attempt counter counting
// down (with the heap allocations of a frame whose text does not change).
#include "../../tests/support/NullDevice.cpp"

#include "../AllocationCounter.h"
#include "../ScratchFolder.h"

#include "application/Application.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "modes/ArtifactMng.h"
#include "modes/ArtifactSubmit.h"
#include "modes/ArtifactsMenu.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kElements = 300;
constexpr int kArtifacts = 40;

std::string elementName(int index)
{
    return "E" + std::to_string(index);
}

void writeFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An application over a scratch folder: 40 artifacts of three elements each
// (every fourth one with an element nobody has), 300 discovered elements, and
// the layouts of the menu (a scroll view of 40 slots) and of the counter.
struct ArtifactsBenchWorld {
    ArtifactsBenchWorld()
    {
        Device::setInstance(new NullDevice);
        app = std::make_unique<Application>();
        app->setDataRoot(folder.path);
        app->setDocumentsRoot(folder.path + "/docs");
        Application::setInstance(app.get());
        app->createConfig();
        std::string definitions = "<Artifacts>";
        for (int i = 0; i < kArtifacts; ++i) {
            std::string third = i % 4 == 3 ? "Missing" : elementName((i * 7 + 2) % kElements);
            definitions += "<Artifact id=\"art_" + std::to_string(i) + "\"><Name>N" + std::to_string(i) +
                           "</Name><SortIndex>" + std::to_string(i % 5) + "</SortIndex><Elements>" +
                           elementName(i) + "," + elementName(i * 3 % kElements) + "," + third +
                           "</Elements></Artifact>";
        }
        writeFile(folder.path + "/data/artifacts.xml", definitions + "</Artifacts>");
        std::string discovered = "<Elements>";
        for (int i = 0; i < kElements; ++i)
            discovered += "<Element name=\"" + elementName(i) + "\"/>";
        writeFile(folder.path + "/docs/opened_elements_save.xml", discovered + "</Elements>");
        app->getGameFlow()->getOpenedElementsManager().loadFiles();
        app->getGameFlow()->getOpenedElementsManager().refresh();
        std::string slots;
        for (int i = 0; i < kArtifacts; ++i)
            slots += "<Button name=\"slot_" + std::to_string(i) +
                     "\" width=\"200\" height=\"80\"><Image name=\"artifact\"/><Text name=\"name\"/>"
                     "<Image name=\"lock\"/></Button>";
        writeFile(app->getAspectPath("bench_menu.xml"),
                  "<Layout><ScrollView name=\"artifacts\" width=\"200\" height=\"400\">" + slots +
                      "</ScrollView></Layout>");
        writeFile(app->getAspectPath("bench_submit.xml"),
                  "<Widget><ArtifactSubmit name=\"submit\"><Widget name=\"attempts\"><Text name=\"value\"/></Widget>"
                  "<Widget name=\"timer\"><Text name=\"value\"/></Widget></ArtifactSubmit></Widget>");
        manager = std::make_unique<ArtifactMng>();
    }
    ScratchFolder folder;
    std::unique_ptr<Application> app;
    std::unique_ptr<ArtifactMng> manager;
};

ArtifactsBenchWorld& world()
{
    static ArtifactsBenchWorld* shared = new ArtifactsBenchWorld;
    return *shared;
}

void BM_ArtifactsCheckNotifications(benchmark::State& state)
{
    ArtifactMng& manager = *world().manager;
    for (auto _ : state)
        manager.checkNotifications();
    state.counters["artifacts"] = static_cast<double>(manager.getArtifacts().size());
}
BENCHMARK(BM_ArtifactsCheckNotifications)->Unit(benchmark::kMicrosecond);

void BM_ArtifactsSave(benchmark::State& state)
{
    ArtifactMng& manager = *world().manager;
    manager.set("submitAttempts", "37");
    for (auto _ : state)
        manager.save();
}
BENCHMARK(BM_ArtifactsSave)->Unit(benchmark::kMicrosecond);

// One appearance of the menu: the fill of its 40 slots, marking them seen and
// the save that follows.
void BM_ArtifactsMenuAppear(benchmark::State& state)
{
    world();
    ArtifactsMenu menu;
    menu.setXmlFile("bench_menu.xml");
    for (auto _ : state) {
        menu.willAppear();
        state.PauseTiming();
        menu.willDisappear();
        menu.didDisappear();
        state.ResumeTiming();
    }
    state.counters["slots"] = static_cast<double>(menu.getSlotCount());
}
BENCHMARK(BM_ArtifactsMenuAppear)->Unit(benchmark::kMicrosecond);

// A frame of an exhausted counter: the timer text changes once a second.
void BM_ArtifactSubmitCountdownFrame(benchmark::State& state)
{
    ArtifactsBenchWorld& bench = world();
    auto* device = static_cast<NullDevice*>(Device::instance());
    device->gameType = Device::GAME_TYPE_F2P;
    GameClock::fix(2000000000);
    bench.manager->set(ArtifactSubmit::kAttemptsKey, "0");
    bench.manager->set(ArtifactSubmit::kLastTimeKey, "1999990000");
    Widget root;
    root.setXmlFile("bench_submit.xml");
    root.willAppear();
    Widget* submit = root.findChild("submit", true);
    submit->update(JTime::fromMilliseconds(16));
    uint64_t before = benchAllocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        submit->update(JTime::fromMilliseconds(16));
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        frames != 0 ? static_cast<double>(benchAllocations.load() - before) / static_cast<double>(frames) : 0.0;
    root.willDisappear();
    root.didDisappear();
    GameClock::release();
    device->gameType = Device::GAME_TYPE_DEBUG;
}
BENCHMARK(BM_ArtifactSubmitCountdownFrame)->Unit(benchmark::kMicrosecond);

} // namespace
