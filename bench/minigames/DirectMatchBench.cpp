// The direct-match game over the sample bundle's package "zarovuda": one
// steady frame (update and draw through the drawing recorder) of a full field
// at rest and while two columns fall, with the heap allocations of a frame;
// the possible moves of a full field; the pool's weights at 150 opened names;
// and a three-step chain played to its end with the package's saves.
#include "../AllocationCounter.h"

#include "minigames/Zarovuda.h"
#include "minigames/directmatch/ElementPool.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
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

// Final elements that react with nothing, with one Fire and Water pair so the
// field is no dead end; column by column from the top.
std::vector<std::string> quietField()
{
    std::vector<std::string> names(42);
    const char* kinds[] = {"Human", "Snowman", "Games", "Dragon", "Phoenix", "Golem", "Wizard"};
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = kinds[(i + i / 7) % 7];
    names[0] = "Fire";
    names[1] = "Water";
    return names;
}

std::string record(const std::vector<std::string>& field)
{
    std::string cells;
    for (size_t i = 0; i < field.size(); ++i)
        cells += (i > 0 ? "," : "") + field[i];
    std::string text = "version = 1.0;score = 0;level = 0;openedElements = "
                       "Fire,Water,Earth,Air,Steam,Cloud,Sea,Human,Snowman,Games,Dragon,Phoenix,Golem,Wizard;"
                       "fieldContents = " + cells + ";";
    for (const char* step : {"startup", "match", "nomatch", "new_element", "chain", "rockz"})
        text += std::string("tutorial_") + step + " = 1;";
    return text;
}

struct ShownMatch {
    ScreensEnvironment env;
    std::unique_ptr<Zarovuda> game;

    explicit ShownMatch(const std::vector<std::string>& field)
    {
        HostOptions options;
        options.seedGiven = true;
        options.seed = 5;
        HostLoop::instance().setOptions(options);
        env.makeCurrentGame(BuildPaths::bundleDir() + "/data", "main_game_1");
        game = std::make_unique<Zarovuda>();
        game->willAppear();
        env.application().getGameFlow()->getGame("zarovuda")->StringStringProperty::set("userData", record(field));
        game->update(JTime::fromSeconds(1.0 / 60.0));
    }
    ~ShownMatch()
    {
        game->willDisappear();
        game->didDisappear();
    }
};

void frames(benchmark::State& state, ShownMatch& shown, const JTime dt)
{
    DrawRecorder recorder;
    shown.game->update(dt);
    shown.game->draw();
    uint64_t allocations = 0;
    int64_t count = 0;
    for (auto _ : state) {
        recorder.clear();
        const uint64_t before = benchAllocations.load();
        shown.game->update(dt);
        shown.game->draw();
        allocations += benchAllocations.load() - before;
        ++count;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(count);
    state.counters["falling"] = static_cast<double>(shown.game->countTiles(shown.game->fallingGrid()));
}

void BM_DirectMatchFrameAtRest(benchmark::State& state)
{
    ShownMatch shown(quietField());
    frames(state, shown, JTime::fromMilliseconds(0.001));
}
BENCHMARK(BM_DirectMatchFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_DirectMatchFrameTwoColumnsFalling(benchmark::State& state)
{
    ShownMatch shown(quietField());
    zo_directmatch::LayoutMatchDirect& game = *shown.game;
    // Two columns lifted above the field: their tiles hang in the air for the
    // whole run (the time step is tiny).
    for (int column : {2, 3}) {
        for (int row = 0; row < 7; ++row) {
            zo_directmatch::RenderedMatch2Element* tile = game.takeTile(column, row);
            ofPoint start = game.cellCentre(column, row);
            start.y -= 400.0f;
            game.fallingGrid().set(column, row, tile);
            game.startFall(tile, start, column, row, 0.0f);
        }
    }
    frames(state, shown, JTime::fromMilliseconds(0.001));
}
BENCHMARK(BM_DirectMatchFrameTwoColumnsFalling)->Unit(benchmark::kMicrosecond);

void BM_DirectMatchPossibleMoves(benchmark::State& state)
{
    ShownMatch shown(quietField());
    size_t moves = 0;
    for (auto _ : state)
        moves = shown.game->findPossibleMoves().size();
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_DirectMatchPossibleMoves)->Unit(benchmark::kMicrosecond);

void BM_DirectMatchPoolWeights150(benchmark::State& state)
{
    ShownMatch shown(quietField());
    std::vector<std::string> names;
    for (const auto& [name, entry] : shown.game->getElements()) {
        if (names.size() < 150)
            names.push_back(name);
    }
    zo_directmatch::LayoutMatchDirect& game = *shown.game;
    zo_directmatch::ElementPool pool;
    const auto lookup = [&](const std::string& a, const std::string& b) { return game.findReaction(a, b); };
    pool.addNames(names, lookup);
    for (auto _ : state)
        pool.computeWeights(lookup);
    state.counters["names"] = static_cast<double>(names.size());
}
BENCHMARK(BM_DirectMatchPoolWeights150)->Unit(benchmark::kMicrosecond);

void BM_DirectMatchThreeStepChain(benchmark::State& state)
{
    // Fire onto Water makes Steam, which takes the Air above it (Cloud), which
    // takes the Water to its right (Rain).
    std::vector<std::string> field = quietField();
    auto put = [&](int c, int r, const char* name) { field[static_cast<size_t>(c * 7 + r)] = name; };
    put(2, 5, "Fire");
    put(2, 4, "Water");
    put(2, 3, "Air");
    put(3, 3, "Water");
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownMatch>(field);
        state.ResumeTiming();
        shown->game->tryMatch({2, 5}, {2, 4});
        for (int i = 0; i < 600 && !shown->game->getFieldActions().empty(); ++i)
            shown->game->update(JTime::fromSeconds(1.0 / 60.0));
        steps = shown->game->chainCounter();
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
    state.counters["chain"] = steps;
}
BENCHMARK(BM_DirectMatchThreeStepChain)->Unit(benchmark::kMicrosecond);

} // namespace
