/*
 * Times resolving a relative path with parent steps against a layout file's path.
 */
#include "core/PathUtils.h"

#include <benchmark/benchmark.h>

static void BM_ResolvePath(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(resolvePath("layouts/menus/main/layout.xml", "../../images/../img/a.png"));
}
BENCHMARK(BM_ResolvePath);
