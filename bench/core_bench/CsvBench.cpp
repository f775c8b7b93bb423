/*
 * Times a CSV parser over one large table held in memory and reports the throughput in bytes. The
 * table is built on first use, before the timed loop, and one parser object is reused for all
 * passes.
 */
#include "core/CSVParser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A reactions-like table: 10,000 rows of 3 or 4 cells, some of them quoted.
const std::string& reactionsTable()
{
    static const std::string table = [] {
        std::string text;
        for (int row = 0; row < 10000; ++row) {
            text += "element_" + std::to_string(row % 700) + ",element_" + std::to_string((row * 7) % 700) + ",";
            if (row % 5 == 0)
                text += "\"result_" + std::to_string(row) + ", with comma\"";
            else
                text += "result_" + std::to_string(row);
            // Rows divisible by 3 get a fourth cell, in which doubled quotes stand for single
            // ones: it reads say "hi". Row 15 has both quoted cells, after element_15 and
            // element_105.
            if (row % 3 == 0)
                text += ",\"say \"\"hi\"\"\"";
            text += "\r\n";
        }
        return text;
    }();
    return table;
}

void BM_CSVParseReactions(benchmark::State& state)
{
    const std::string& table = reactionsTable();
    CSVParser parser;
    for (auto _ : state) {
        parser.parseString(table);
        benchmark::DoNotOptimize(parser.getRowCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_CSVParseReactions)->Unit(benchmark::kMillisecond);

} // namespace
