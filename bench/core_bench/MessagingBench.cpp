// The event bus and the timer service on their hot paths.
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/JTime.h"
#include "core/SchedulerTime.h"
#include "core/TimerListener.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

class BenchListener : public EventListener {
public:
    bool onEvent(const Event&) override
    {
        ++calls;
        return false;
    }
    int calls = 0;
};

class BenchTimer : public TimerListener {
public:
    void onTimer(const JTime&) override { ++calls; }
    int calls = 0;
};

void BM_SendNamedEvent(benchmark::State& state)
{
    // The listener count is part of the name, so the run with 10 listeners sends a different event
    // from the run with 1.
    const std::string name = "bench_event_listeners_" + std::to_string(state.range(0));
    // The vector gets its full size at once and never grows, so the listeners keep their addresses
    // after subscribing.
    std::vector<BenchListener> listeners(static_cast<std::size_t>(state.range(0)));
    for (BenchListener& listener : listeners)
        listener.subscribe(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(sendNamedEvent(name, "sender", "data"));
}

void BM_SchedulerUpdate20(benchmark::State& state)
{
    SchedulerTime scheduler;
    std::vector<BenchTimer> timers(20);
    // The last argument cycles through 0.05, 0.10, 0.15, 0.20 and 0.25, four timers to each, so
    // the timers do not all share one value. The scheduler is given pointers into the vector,
    // which must not be resized afterwards.
    for (std::size_t i = 0; i < timers.size(); ++i)
        scheduler.schedule(&timers[i], -1, 0.05f * static_cast<float>(i % 5 + 1));
    const JTime frame = JTime::fromSeconds(1.0 / 60.0);
    for (auto _ : state)
        scheduler.update(frame);
}

} // namespace

BENCHMARK(BM_SendNamedEvent)->Arg(1)->Arg(10);
BENCHMARK(BM_SchedulerUpdate20);
