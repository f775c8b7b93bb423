// Costs of the device's file operations: an atomic write of the configuration
// file (backup, flush, rename, read-back) and of a save file, whole-file read
// throughput, and the look at the documents folder that each walk of the
// stores makes.
#include <benchmark/benchmark.h>

#include "../ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/WriteRegistry.h"
#include "platform/host/HostFiles.h"
#include "platform/ios/iOSDevice.h"

namespace {

std::string tenKilobytesOfLines()
{
    std::string text;
    for (int i = 0; text.size() < 10 * 1024; ++i)
        text += "config_key_" + std::to_string(i) + " " + std::to_string(i * 7919) + "\n";
    text.resize(10 * 1024);
    return text;
}

void BM_WriteConfigFile(benchmark::State& state)
{
    ScratchFolder folder;
    iOSDevice device(folder.path);
    std::string path = folder.path + "/config.txt";
    std::string text = tenKilobytesOfLines();
    device.writeFile(path, text);
    for (auto _ : state)
        benchmark::DoNotOptimize(device.writeFile(path, text));
    state.SetLabel("10 KB config.txt");
}
BENCHMARK(BM_WriteConfigFile)->Unit(benchmark::kMillisecond);

void BM_WriteSaveFile(benchmark::State& state)
{
    ScratchFolder folder;
    iOSDevice device(folder.path);
    std::string path = folder.path + "/opened_elements_save.xml";
    std::string text = tenKilobytesOfLines();
    for (auto _ : state)
        benchmark::DoNotOptimize(device.writeFile(path, text));
    state.SetLabel("10 KB save file");
}
BENCHMARK(BM_WriteSaveFile)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state)
{
    ScratchFolder folder;
    iOSDevice device(folder.path);
    std::string path = folder.path + "/data.bin";
    std::string data(static_cast<size_t>(state.range(0)), 'x');
    device.writeFile(path, data);
    std::string out;
    for (auto _ : state) {
        device.readFile(path, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReadFile)->Arg(10 * 1024)->Arg(1024 * 1024);

// Whether the documents folder is still the one written to, while it is.
void BM_LookAtDocumentsFolder(benchmark::State& state)
{
    ScratchFolder folder;
    iOSDevice device(folder.path);
    for (auto _ : state)
        HostFiles::checkDocumentsFolder();
}
BENCHMARK(BM_LookAtDocumentsFolder);

// A frame's walk of the stores that write documents files (the device's own:
// settings, store records, reminders, game network), with that look first,
// while nothing is left to write.
void BM_WalkOfTheStores(benchmark::State& state)
{
    ScratchFolder folder;
    iOSDevice device(folder.path);
    for (auto _ : state)
        WriteRegistry::writeUnsaved(false);
}
BENCHMARK(BM_WalkOfTheStores);

} // namespace
