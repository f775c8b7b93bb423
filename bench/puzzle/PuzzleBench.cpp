// The puzzle's dead-end search: one run on the sample puzzle; on generated
// puzzles of 30 reactions whose target lies 8 reactions away, beside the plain
// search the tests take as reference; and the worst case, the whole budget
// spent on a target no reaction makes, over 60 reactions (peak bytes of the
// run's states as a counter).
#include "../../tests/modes/PuzzleSearchReference.h"
#include "model/LogicReactionInfo.h"
#include "model/ReactionResult.h"
#include "model/ReactionSource.h"
#include "modes/PuzzleDeadEndChecker.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<LogicReactionInfo> inSetOrder(const std::vector<LogicReactionInfo>& reactions)
{
    std::set<LogicReactionInfo, LogicReactionInfo::Less> ordered(reactions.begin(), reactions.end());
    return std::vector<LogicReactionInfo>(ordered.begin(), ordered.end());
}

LogicReactionInfo reaction(const std::string& a, const std::string& b, const std::string& result)
{
    ReactionResult results;
    results.insert(result);
    return LogicReactionInfo(ReactionSource(a, b), results);
}

// The sample puzzle: Earth + Fire = Lava, Air + Lava = Stone, Fire + Water = Steam.
void BM_SampleSearch(benchmark::State& state)
{
    const std::vector<LogicReactionInfo> reactions =
        inSetOrder({reaction("Earth", "Fire", "Lava"), reaction("Air", "Lava", "Stone"),
                    reaction("Fire", "Water", "Steam")});
    const std::map<std::string, int64_t> units = {{"Air", 2}, {"Earth", 2}, {"Fire", 2}, {"Water", 2}};
    PuzzleDeadEndChecker checker(reactions, "Stone", 2);
    for (auto _ : state) {
        PuzzleDeadEndChecker::Outcome outcome = checker.search(units, {});
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_SampleSearch)->Unit(benchmark::kMicrosecond);

// A chain c0 + s = c1, c1 + s = c2 ... c7 + s = c8 (the target c8), and 22
// reactions among the spare elements beside it; units of c0 and plenty of s.
struct Chain {
    std::vector<LogicReactionInfo> reactions;
    std::map<std::string, int64_t> units;
};

Chain chain(uint32_t seed)
{
    Chain out;
    std::vector<LogicReactionInfo> all;
    for (int i = 0; i < 8; ++i)
        all.push_back(reaction("c" + std::to_string(i), "s", "c" + std::to_string(i + 1)));
    uint32_t x = seed * 2654435761u + 1;
    auto next = [&x](uint32_t n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    };
    std::set<std::string> keys;
    while (all.size() < 30) {
        const std::string a = "d" + std::to_string(next(6));
        const std::string b = next(2) == 0 ? "s" : "d" + std::to_string(next(6));
        if (keys.insert(ReactionSource(a, b).toString()).second)
            all.push_back(reaction(a, b, "d" + std::to_string(next(6))));
    }
    out.reactions = inSetOrder(all);
    out.units = {{"c0", 1}, {"s", 9}, {"d0", 1}, {"d1", 1}};
    return out;
}

void BM_EightStepsFast(benchmark::State& state)
{
    const Chain c = chain(static_cast<uint32_t>(state.range(0)));
    PuzzleDeadEndChecker checker(c.reactions, "c8", 8);
    int depth = 0;
    for (auto _ : state) {
        PuzzleDeadEndChecker::Outcome outcome = checker.search(c.units, {});
        depth = outcome.depth;
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["depth"] = depth;
}
BENCHMARK(BM_EightStepsFast)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_EightStepsReference(benchmark::State& state)
{
    const Chain c = chain(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        puzzleref::Outcome outcome = puzzleref::search(c.reactions, "c8", c.units, {});
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_EightStepsReference)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The first generated puzzle of 60 reactions over 12 elements whose search,
// for a target nothing makes, ends with the budget spent.
puzzleref::Puzzle worstPuzzle()
{
    for (uint32_t seed = 1; seed < 500; ++seed) {
        puzzleref::Puzzle p = puzzleref::generate(seed, 60, 12);
        p.target = "unmade";
        p.recentKeys.clear();
        for (auto& [name, count] : p.units)
            count = 4;
        PuzzleDeadEndChecker checker(p.reactions, p.target, 15);
        PuzzleDeadEndChecker::Outcome outcome = checker.search(p.units, {});
        if (!outcome.exhausted && outcome.expansions == PuzzleDeadEndChecker::kBudget - 1)
            return p;
    }
    return puzzleref::generate(1, 60, 12);
}

void BM_WorstCaseBudgetSpent(benchmark::State& state)
{
    const puzzleref::Puzzle p = worstPuzzle();
    PuzzleDeadEndChecker checker(p.reactions, p.target, 15);
    PuzzleDeadEndChecker::Outcome last;
    for (auto _ : state) {
        last = checker.search(p.units, {});
        benchmark::DoNotOptimize(last);
    }
    state.counters["expansions"] = last.expansions;
    state.counters["states"] = static_cast<double>(last.states);
    state.counters["bytes"] = static_cast<double>(last.bytes);
}
BENCHMARK(BM_WorstCaseBudgetSpent)->Unit(benchmark::kMillisecond);

} // namespace
