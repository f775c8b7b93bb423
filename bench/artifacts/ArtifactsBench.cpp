// The artifacts: the availability check after a reaction with 300 discovered
// elements and 40 artifacts, writing the state file, an appearance of the
// artifacts menu filling 40 slots, and a frame of the attempt counter counting
// down (with the heap allocations of a frame whose text does not change); on
// the assembly screen a drag-move frame, the 50/50 hint with its list rebuild
// over 500 discovered elements and the drop slot search over 8 slots; the
// fill of the episode's artifacts box.
#include "../../tests/support/NullDevice.cpp"

#include "../AllocationCounter.h"
#include "../ScratchFolder.h"

#include "application/Application.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "modes/ArtifactMng.h"
#include "modes/ArtifactSubmit.h"
#include "modes/ArtifactsEpisodeMessageBox.h"
#include "modes/ArtifactsLandscapeLayout.h"
#include "modes/ArtifactsMenu.h"
#include "modes/FiftyFiftyHintControl.h"
#include "screens/ElementImage.h"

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

// The assembly screen of the world with its drag start open.
class BenchAssembly : public ArtifactsLandscapeLayout {
public:
    using ArtifactsLayout::startDrag;
};

// The assembly screen: `slots` slots in a row and the list pane, showing art_0.
std::unique_ptr<BenchAssembly> showAssembly(int slots)
{
    ArtifactsBenchWorld& bench = world();
    std::string row;
    for (int i = 0; i < slots; ++i)
        row += "<ElementSlot name=\"slot_" + std::to_string(i) + "\" x=\"" + std::to_string(i * 110) +
               "\" width=\"100\" height=\"100\"><Widget name=\"frame\" width=\"100\" height=\"100\"/>"
               "<Widget name=\"element\" width=\"100\" height=\"100\"/><Button name=\"click\"/>"
               "<Button name=\"clear\"/></ElementSlot>";
    const std::string file = "bench_assembly_" + std::to_string(slots) + ".xml";
    writeFile(bench.app->getAspectPath(file),
              "<Layout><Widget name=\"slots\">" + row +
                  "</Widget><Widget name=\"drag\" width=\"1024\" height=\"768\"/><PaneController name=\"left\" "
                  "x=\"600\" width=\"400\" height=\"700\"><Widget name=\"alphabet\" width=\"400\" "
                  "height=\"700\"><AlphabetWidget name=\"search\" width=\"400\" height=\"700\"/></Widget>"
                  "</PaneController></Layout>");
    auto screen = std::make_unique<BenchAssembly>();
    screen->loadXmlFile(file);
    bench.app->getMessageQueue().addMessage("artifactID", "art_0");
    screen->willAppear();
    screen->didAppear();
    return screen;
}

void hideAssembly(BenchAssembly& screen)
{
    screen.willDisappear();
    screen.didDisappear();
}

// A frame of a drag: the finger moves, the copy follows, the screen updates.
void BM_ArtifactsDragMoveFrame(benchmark::State& state)
{
    auto screen = showAssembly(3);
    auto* copy = new ElementImage(elementName(1), elementName(1));
    copy->setFrame(ofRectangle(0, 0, 100, 100));
    screen->startDrag(copy);
    screen->touchMoved(ofPoint(300, 300));
    screen->update(JTime::fromMilliseconds(16));
    uint64_t before = benchAllocations.load();
    uint64_t frames = 0;
    float x = 300;
    for (auto _ : state) {
        x = x > 500 ? 300 : x + 1;
        screen->touchMoved(ofPoint(x, 300));
        screen->update(JTime::fromMilliseconds(16));
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        frames != 0 ? static_cast<double>(benchAllocations.load() - before) / static_cast<double>(frames) : 0.0;
    hideAssembly(*screen);
}
BENCHMARK(BM_ArtifactsDragMoveFrame)->Unit(benchmark::kMicrosecond);

// The 50/50 hint on a fresh list of 500 discovered elements, with the rebuild
// of the list it narrows.
void BM_ArtifactsFiftyFifty(benchmark::State& state)
{
    ArtifactsBenchWorld& bench = world();
    std::string discovered = "<Elements>";
    for (int i = 0; i < 500; ++i)
        discovered += "<Element name=\"" + elementName(i) + "\"/>";
    writeFile(bench.folder.path + "/docs/opened_elements_save.xml", discovered + "</Elements>");
    bench.app->getGameFlow()->getOpenedElementsManager().loadFiles();
    bench.app->getGameFlow()->getOpenedElementsManager().refresh();
    auto screen = showAssembly(3);
    std::srand(1);
    for (auto _ : state) {
        state.PauseTiming();
        FiftyFiftyHintControl control(screen.get());
        control.willAppear();
        state.ResumeTiming();
        control.apply();
        state.PauseTiming();
        control.didDisappear();
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(artifactElementFilter().size());
    hideAssembly(*screen);
}
BENCHMARK(BM_ArtifactsFiftyFifty)->Unit(benchmark::kMicrosecond);

// The drop slot search of a copy released among 8 slots.
void BM_ArtifactsFindDropSlot(benchmark::State& state)
{
    auto screen = showAssembly(8);
    auto* copy = new ElementImage(elementName(1), elementName(1));
    copy->setFrame(ofRectangle(0, 0, 100, 100));
    screen->startDrag(copy);
    screen->touchMoved(ofPoint(600, 50));
    for (auto _ : state)
        benchmark::DoNotOptimize(screen->findDropSlot());
    hideAssembly(*screen);
}
BENCHMARK(BM_ArtifactsFindDropSlot)->Unit(benchmark::kNanosecond);

// The fill of the episode's artifacts box at its appearance: three cells.
void BM_ArtifactsEpisodeBoxFill(benchmark::State& state)
{
    ArtifactsBenchWorld& bench = world();
    std::string cells;
    for (int i = 1; i <= 3; ++i)
        cells += "<Widget name=\"artifact_" + std::to_string(i) +
                 "\" width=\"100\" height=\"100\"><Image name=\"img_a\"/><Text name=\"aname\"/>"
                 "<Image name=\"img_check\"/></Widget>";
    writeFile(bench.app->getAspectPath(ArtifactsEpisodeMessageBox::kDefaultLayout),
              "<Dialog width=\"400\" height=\"300\"><Widget name=\"artifacts_content\" width=\"360\" "
              "height=\"100\">" + cells + "</Widget><Text name=\"text2\"/><Text name=\"text3\"/>"
              "<Widget name=\"scip_content\"><Text name=\"txt_skip\"/><Image name=\"icon_ligh\"/>"
              "<Text name=\"txt_mana\"/></Widget><Button name=\"left\"/><Button name=\"middle\"/>"
              "<Button name=\"right\"/></Dialog>");
    ArtifactsEpisodeMessageBox box;
    box.setArtifacts({"art_0", "art_1", "art_2"});
    for (auto _ : state) {
        box.willAppear();
        state.PauseTiming();
        box.willDisappear();
        box.didDisappear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArtifactsEpisodeBoxFill)->Unit(benchmark::kMicrosecond);

} // namespace
