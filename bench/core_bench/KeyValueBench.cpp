/*
 * Times parsing a key and value record from text together with writing it back.
 */
#include "core/KeyValueRecord.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Parse and write back a record of 50 items.
void BM_KeyValueRecordRoundTrip(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "key_" + std::to_string(i) + " = " + std::to_string(i * 37) + ";";
    // The string lives outside the loop, so its buffer can be reused between passes.
    std::string out;
    for (auto _ : state) {
        KeyValueRecord record(text);
        record.toString(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_KeyValueRecordRoundTrip);

} // namespace
