// The animation layer per frame: one group of 1,000 widget effectors (moves,
// fades, frame scales and sine rotations) on 1,000 widgets, one update per
// iteration; and a chain of 1,000 zero-length moves emptied in one update.
// Steady updates should allocate nothing: the group benchmark reports the
// allocations of one update after the first.
#include "../AllocationCounter.h"

#include "animation/EffectorChain.h"
#include "animation/EffectorGroup.h"
#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetMove.h"
#include "animation/EffectorWidgetRotateSin.h"
#include "animation/EffectorWidgetScale.h"
#include "ui/Widget.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr int kEffectorCount = 1000;
// Long enough that no tween ends while the benchmark runs.
constexpr double kLongSeconds = 1.0e7;

// A root with `count` owned children.
void addWidgets(Widget& root, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* widget = new Widget;
        widget->setOwnedByParent(true);
        widget->setFrame(ofRectangle(static_cast<float>(i % 40) * 20.0f, static_cast<float>(i / 40) * 20.0f, 16, 16));
        root.addChild(widget, 0, false);
    }
}

Effector* effectorFor(int i, Widget* widget)
{
    switch (i % 4) {
    case 0: {
        EffectorWidgetMove* move =
            EffectorWidgetMove::moveBy(widget, ofPoint(300.0f, 100.0f, 0.0f), nullptr, 0.0, kLongSeconds);
        move->setModifier(getEasingFunction("sinexpand"));
        return move;
    }
    case 1:
        return new EffectorWidgetAlpha(widget, 0.0, kLongSeconds, 1.0f, 0.0f);
    case 2: {
        auto* scale = new EffectorWidgetScale;
        scale->setTarget(widget);
        scale->setFrom(1.0f);
        scale->setTo(2.0f);
        scale->setDuration(JTime::fromSeconds(kLongSeconds));
        scale->setModifier(getEasingFunction("bounce"));
        return scale;
    }
    default: {
        auto* rock = new EffectorWidgetRotateSin;
        rock->setTarget(widget);
        rock->setSpeed(2.0f);
        rock->setAmplitude(10.0f);
        return rock;
    }
    }
}

void BM_EffectorGroupUpdate(benchmark::State& state)
{
    Widget root;
    addWidgets(root, kEffectorCount);
    EffectorGroup group;
    for (int i = 0; i < kEffectorCount; ++i)
        group.add(effectorFor(i, root.getChildren()[static_cast<size_t>(i)]), true);
    const JTime frame = JTime::fromMilliseconds(16.0);
    group.update(frame);

    uint64_t before = benchAllocations.load();
    group.update(frame);
    uint64_t steady = benchAllocations.load() - before;

    for (auto _ : state)
        group.update(frame);
    state.counters["allocations_per_update"] = static_cast<double>(steady);
    state.counters["effectors"] = static_cast<double>(group.size());
}
BENCHMARK(BM_EffectorGroupUpdate)->Unit(benchmark::kMicrosecond);

void BM_EffectorChainEmptied(benchmark::State& state)
{
    Widget root;
    addWidgets(root, kEffectorCount);
    for (auto _ : state) {
        state.PauseTiming();
        EffectorChain chain;
        for (int i = 0; i < kEffectorCount; ++i) {
            EffectorWidgetMove* move = EffectorWidgetMove::moveBy(root.getChildren()[static_cast<size_t>(i)],
                                                                  ofPoint(1.0f, 1.0f, 0.0f), nullptr, 0.0, 0.0);
            chain.add(move, true);
        }
        state.ResumeTiming();
        chain.update(JTime::zero);
        benchmark::DoNotOptimize(chain.isEmpty());
    }
}
BENCHMARK(BM_EffectorChainEmptied)->Unit(benchmark::kMicrosecond);

} // namespace
