#pragma once

#include <benchmark/benchmark.h>

class GLTestContext;

// The GL context of the widget tree benchmarks, current on the benchmark
// thread; null after marking the benchmark skipped when there is none.
GLTestContext* uiTreeGlOrSkip(benchmark::State& state);
