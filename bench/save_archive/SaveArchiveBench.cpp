// Packing the documents folder's saves into one archive and replacing them
// from it (checks, staged files, journal, renames), for 50 XML saves of 20 KB.
#include <benchmark/benchmark.h>

#include "../ScratchFolder.h"
#include "../TwentyKilobyteSave.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "application/Application.h"
#include "platform/host/HostFiles.h"

namespace {

// Writes save_0.xml to save_49.xml, 50 files through HostFiles::writeAtomic. The names are the
// same on each call, so two folders filled this way hold the same set and an archive of one
// replaces the files of the other.
void fillSaves(Application& application)
{
    for (int i = 0; i < 50; ++i)
        HostFiles::writeAtomic(application.getDocumentsPath("save_" + std::to_string(i) + ".xml"),
                               twentyKilobyteSave(i));
}

void BM_ZipSaveFolder(benchmark::State& state)
{
    ScratchFolder folder;
    Application application;
    application.setDocumentsRoot(folder.path);
    fillSaves(application);

    size_t count = 0;
    for (auto _ : state) {
        // The buffer belongs to this pass and is freed at its end, so the timing covers the
        // release too.
        std::unique_ptr<unsigned char[]> bytes = application.zipSaveFolder(&count, false);
        benchmark::DoNotOptimize(bytes.get());
    }
    // count holds the size from the last pass; the integer division rounds down, so 204,799 bytes
    // read as 199 KB.
    state.SetLabel("50 saves of 20 KB, archive " + std::to_string(count / 1024) + " KB");
}
BENCHMARK(BM_ZipSaveFolder)->Unit(benchmark::kMillisecond);

void BM_UnzipSaveFolder(benchmark::State& state)
{
    ScratchFolder source;
    Application packer;
    packer.setDocumentsRoot(source.path);
    fillSaves(packer);
    size_t count = 0;
    std::unique_ptr<unsigned char[]> bytes = packer.zipSaveFolder(&count, false);

    ScratchFolder target;
    Application application;
    application.setDocumentsRoot(target.path);
    // The target gets the saves beforehand, so even the first pass replaces existing files.
    fillSaves(application);
    for (auto _ : state) {
        if (!application.unzipSaveFolder(bytes.get(), count))
            state.SkipWithError("the replace failed");
    }
    state.SetLabel("50 saves of 20 KB replaced");
}
BENCHMARK(BM_UnzipSaveFolder)->Unit(benchmark::kMillisecond);

} // namespace
