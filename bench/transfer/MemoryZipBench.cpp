// Packing and unpacking a save folder's worth of XML files in memory.
#include "resources/MemoryZip.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// 50 XML files of about 20 KB each, like the save files cloud save packs.
const std::vector<std::string>& saveFiles()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (int f = 0; f < 50; ++f) {
            std::string text = "<Save>\n";
            for (int i = 0; text.size() < 20 * 1024; ++i)
                text += "\t<Element name=\"element_" + std::to_string(f * 1000 + i) + "\" opened=\"" +
                        std::to_string(i % 2) + "\" time=\"" + std::to_string(1700000000 + i * 37) + "\"/>\n";
            text += "</Save>\n";
            out.push_back(text);
        }
        return out;
    }();
    return files;
}

// The unpacked size is the base of both rates, which keeps packing and unpacking comparable.
int64_t totalBytes()
{
    int64_t total = 0;
    for (const std::string& file : saveFiles())
        total += static_cast<int64_t>(file.size());
    return total;
}

std::string packSaveFiles()
{
    MemoryZip zip;
    const auto& files = saveFiles();
    for (size_t i = 0; i < files.size(); ++i)
        zip.addFile("save_" + std::to_string(i) + ".xml", files[i].data(), static_cast<int32_t>(files[i].size()));
    // The archive is flushed before its buffer is taken. The result is copied with an explicit
    // length because zip data contains zero bytes, and that copy is part of the packing time.
    zip.flush();
    size_t count = 0;
    std::unique_ptr<unsigned char[]> bytes = zip.takeBuffer(&count);
    return std::string(reinterpret_cast<const char*>(bytes.get()), count);
}

void BM_MemoryZipPack(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(packSaveFiles());
    state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_MemoryZipPack)->Unit(benchmark::kMillisecond);

void BM_MemoryZipUnpack(benchmark::State& state)
{
    // Packed once before timing starts; the string outlives each reader opened over it.
    const std::string archive = packSaveFiles();
    for (auto _ : state) {
        // Reading moves through the archive, so each iteration opens it afresh and goes on until
        // readNextFile returns null.
        MemoryZip zip(archive.data(), archive.size());
        size_t count = 0;
        std::string name;
        while (auto bytes = zip.readNextFile(&count, &name))
            benchmark::DoNotOptimize(bytes.get());
    }
    state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_MemoryZipUnpack)->Unit(benchmark::kMillisecond);

} // namespace
