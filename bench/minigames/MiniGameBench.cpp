// The falling-element game over the sample bundle's package "zuzaverur": one
// steady frame (update and draw through the drawing recorder) of a full board
// with the falling piece, its aim and a HUD graphic, with the heap allocations
// of a frame; the next-element choice on a full board; the pair lookup by the
// table's index against the plain scan; and one reacting landing with the
// package's save.
#include "../AllocationCounter.h"

#include "graphics/graphic/Graphic.h"
#include "minigames/RenderedTetrisElement.h"
#include "minigames/ZuzavErur.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "platform/host/HostLoop.h"
#include "platform/host/HostOptions.h"
#include "screens/ScreensTestSupport.h"
#include "support/BuildPaths.h"
#include "support/DrawRecorder.h"
#include "tutorial/PairReaction.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A board record: `names` row by row from the top, "" for an empty cell.
std::string record(const std::vector<std::string>& names)
{
    std::string contents;
    for (size_t i = 0; i < names.size(); ++i)
        contents += (i > 0 ? "`" : "") + names[i];
    return "version = 1.6; level = 2; survivalMode = 1; gridWidth = 6; gridHeight = 7; contents = " + contents +
           "; foundElts = Fire`Water`Earth`Air; tutorial = startup;";
}

class HudBox : public graphic::Graphic {
public:
    int getWidth() const override { return 40; }
    int getHeight() const override { return 20; }
};

struct ShownGame {
    ScreensEnvironment env;
    std::unique_ptr<ZuzavErur> game;

    // The board below the top two rows is full of elements that do not react
    // with each other, so the piece falls on and nothing settles.
    explicit ShownGame(const std::vector<std::string>& board)
    {
        HostOptions options;
        options.seedGiven = true;
        options.seed = 5;
        HostLoop::instance().setOptions(options);
        env.makeCurrentGame(BuildPaths::bundleDir() + "/data", "main_game_1");
        game = std::make_unique<ZuzavErur>();
        game->getHud()->add(new HudBox);
        game->willAppear();
        env.application().getGameFlow()->getGame("zuzaverur")->StringStringProperty::set("userData", record(board));
        game->update(JTime::fromSeconds(1.0 / 60.0));
    }
    ~ShownGame()
    {
        game->willDisappear();
        game->didDisappear();
    }
};

std::vector<std::string> stackedBoard()
{
    std::vector<std::string> names(42);
    const char* kinds[] = {"Human", "Snowman", "Games", "Treasure", "Dragon", "Phoenix"};
    for (int i = 12; i < 42; ++i)
        names[static_cast<size_t>(i)] = kinds[i % 6];
    return names;
}

void BM_ZuzavErurFrame(benchmark::State& state)
{
    ShownGame shown(stackedBoard());
    DrawRecorder recorder;
    const JTime dt = JTime::fromMilliseconds(0.001);
    shown.game->update(dt);
    shown.game->draw();
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        recorder.clear();
        const uint64_t before = benchAllocations.load();
        shown.game->update(dt);
        shown.game->draw();
        allocations += benchAllocations.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["piece"] = shown.game->getPiece() != nullptr ? 1 : 0;
}
BENCHMARK(BM_ZuzavErurFrame)->Unit(benchmark::kMicrosecond);

void BM_ChooseNextElement(benchmark::State& state)
{
    ShownGame shown(stackedBoard());
    std::vector<std::string> candidates;
    for (const auto& [name, entry] : shown.game->getElements())
        candidates.push_back(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.game->chooseNextElement(candidates));
    state.counters["candidates"] = static_cast<double>(candidates.size());
    state.counters["reactions"] = static_cast<double>(shown.game->getPairs().size());
}
BENCHMARK(BM_ChooseNextElement)->Unit(benchmark::kMicrosecond);

void pairLookups(benchmark::State& state, bool indexed)
{
    ShownGame shown(stackedBoard());
    const PairTable& table = shown.game->getPairs();
    std::vector<std::string> names;
    for (const auto& [name, entry] : shown.game->getElements())
        names.push_back(name);
    size_t i = 0;
    for (auto _ : state) {
        const std::string& a = names[i % names.size()];
        const std::string& b = names[(i * 7 + 3) % names.size()];
        benchmark::DoNotOptimize(indexed ? table.find(a, b) : findPairReaction(table.records(), a, b));
        ++i;
    }
    state.counters["reactions"] = static_cast<double>(table.size());
}
void BM_PairLookupIndex(benchmark::State& state) { pairLookups(state, true); }
void BM_PairLookupScan(benchmark::State& state) { pairLookups(state, false); }
BENCHMARK(BM_PairLookupIndex);
BENCHMARK(BM_PairLookupScan);

void BM_ReactingLanding(benchmark::State& state)
{
    std::vector<std::string> board(42);
    board[40] = "Fire";
    board[41] = "Water";
    ShownGame shown(board);
    ZuzavErur& game = *shown.game;
    EltsGrid& grid = game.getGrid();
    for (auto _ : state) {
        state.PauseTiming();
        for (int column : {4, 5}) {
            GridElement& cell = grid.at(6, column);
            delete cell.sprite;
            cell.sprite = new RenderedTetrisElement(game.findElement(column == 4 ? "Fire" : "Water"));
            cell.sprite->setPosition(game.cellCentre(6, column));
            cell.lockTime = 0.0f;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(game.resolveReactions(6, 4));
    }
}
BENCHMARK(BM_ReactingLanding)->Unit(benchmark::kMicrosecond);

} // namespace
