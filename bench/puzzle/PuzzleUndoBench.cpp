// The puzzle's reaction and undo as the player makes them: one reaction and
// its undo with the save file written after each (and the dead-end search each
// runs), and a frame of the undo screen in the middle of its spiral (with the
// heap allocations of such a frame).
#include "../../tests/support/NullDevice.cpp"

#include "../AllocationCounter.h"
#include "../ScratchFolder.h"

#include "application/Application.h"
#include "core/MessageQueue.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "model/ReactionSource.h"
#include "modes/PuzzleGame.h"
#include "modes/UndoLayout.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

void writePuzzleFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An application over a scratch folder with one puzzle, "puz": A 2 and B 2 at
// the start; A + B = C, C + C = T (the target), A + C = D, all of them in the
// search list.
struct PuzzleBenchWorld {
    PuzzleBenchWorld()
    {
        Device::setInstance(new NullDevice);
        GameClock::fix(1700000000);
        const std::string data = folder.path + "/data/";
        writePuzzleFile(data + "zemble_orin.xml",
                        "<Game><Package name=\"puz\" file=\"episodes/puz.xml\" unlocked=\"1\"/></Game>");
        writePuzzleFile(data + "elements/puz.xml",
                        "<Elements><Element group=\"g1\">A</Element><Element group=\"g1\">B</Element>"
                        "<Element group=\"g2\">C</Element><Element group=\"g3\">T</Element>"
                        "<Element group=\"g4\">D</Element></Elements>");
        writePuzzleFile(data + "reactions/puz.xml",
                        "<Reactions><Reaction e0=\"A\" e1=\"B\" r0=\"C\"/><Reaction e0=\"C\" e1=\"C\" r0=\"T\"/>"
                        "<Reaction e0=\"A\" e1=\"C\" r0=\"D\"/></Reactions>");
        writePuzzleFile(data + "episodes/puz.xml",
                        "<Episode><GameType>puzzle</GameType><Elements>../elements/puz.xml</Elements>"
                        "<Reactions>../reactions/puz.xml</Reactions><Save>puz_save.xml</Save><Start>"
                        "<Element count=\"2\">A</Element><Element count=\"2\">B</Element></Start><Parameters>"
                        "<Param name=\"targetElement\">T</Param><Param name=\"filteredReactions\">filtered.csv</Param>"
                        "<Param name=\"minimumReactions\">3</Param></Parameters></Episode>");
        writePuzzleFile(data + "episodes/filtered.csv", "A,B,C\nC,C,T\nA,C,D\n");
        std::filesystem::create_directories(folder.path + "/docs");
        app = std::make_unique<Application>();
        app->setDataRoot(folder.path);
        app->setDocumentsRoot(folder.path + "/docs");
        Application::setInstance(app.get());
        app->createConfig();
        app->getGameFlow()->load();
        app->getGameFlow()->setCurrentGame("puz");
        game = dynamic_cast<PuzzleGame*>(app->getGameFlow()->getCurrentGame());
    }
    ScratchFolder folder;
    std::unique_ptr<Application> app;
    PuzzleGame* game = nullptr;
};

PuzzleBenchWorld& puzzleWorld()
{
    static PuzzleBenchWorld* shared = new PuzzleBenchWorld;
    return *shared;
}

// A + B and its undo: two save files written, two searches run, one message
// queued (and taken again).
void BM_PuzzleReactAndUndo(benchmark::State& state)
{
    PuzzleBenchWorld& world = puzzleWorld();
    if (world.game == nullptr) {
        state.SkipWithError("the puzzle did not load");
        return;
    }
    MessageQueue& queue = world.app->getMessageQueue();
    const ReactionSource sources("A", "B");
    for (auto _ : state) {
        world.game->react(sources);
        world.game->undo();
        benchmark::DoNotOptimize(queue.popMessage("REACTION_ELEMENTS"));
    }
    state.counters["undos_left"] = world.game->hasUndo() ? 1 : 0;
}
BENCHMARK(BM_PuzzleReactAndUndo)->Unit(benchmark::kMicrosecond);

// One 20 ms frame of the undo screen while three results spiral in (between
// 0.5 s and 2.3 s of the 2.5 s stage, after the fade-in): the screen's update
// with its effector group. The screen starts again, untimed, before the
// spiral ends.
void BM_UndoLayoutSpiralFrame(benchmark::State& state)
{
    PuzzleBenchWorld& world = puzzleWorld();
    MessageQueue& queue = world.app->getMessageQueue();
    const std::string message = "{\"game\":\"puz\",\"sources\":[\"C\",\"D\",\"T\"],\"results\":"
                                "[{\"name\":\"A\",\"new\":false},{\"name\":\"B\",\"new\":false}],\"isUndo\":true}";
    UndoLayout screen;
    screen.setFrame(ofRectangle(0.0f, 0.0f, 1024.0f, 768.0f));
    auto* field = new Widget("field");
    field->setFrame(ofRectangle(0.0f, 0.0f, 800.0f, 600.0f));
    field->setOwnedByParent(true);
    screen.addChild(field, 0, true);
    const JTime frame = JTime::fromMilliseconds(20.0);
    double clock = 0.0;
    auto restart = [&] {
        queue.clearMessages("REACTION_ELEMENTS");
        queue.addMessage("REACTION_ELEMENTS", message);
        screen.willAppear();
        for (clock = 0.0; clock < 500.0; clock += 20.0)
            screen.update(frame);
    };
    restart();
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        if (clock >= 2300.0) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const uint64_t before = benchAllocations.load(std::memory_order_relaxed);
        screen.update(frame);
        allocations += benchAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
        clock += 20.0;
    }
    state.counters["images"] = screen.countImages();
    state.counters["stage"] = screen.getStage();
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    screen.didDisappear();
}
BENCHMARK(BM_UndoLayoutSpiralFrame)->Unit(benchmark::kMicrosecond);

} // namespace
