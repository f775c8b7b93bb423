// A loopback download of 50 MB through the download queue, queue rewrites
// included. The cost of one chunk commit (append, flush to disk, queue file
// rewrite) is the difference to a run that commits only once, per chunk.
#include "application/Application.h"
#include "platform/host/HostReachability.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/iOSDevice.h"
#include "resources/CocoaDownloadManager.h"
#include "resources/DownloadManagerDelegate.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int64_t kDownloadSize = 50 * 1024 * 1024;

// Counts both outcomes, so that the waiting loop in downloadOnce ends on a failure as well as on a
// success.
class CountingDelegate : public DownloadManagerDelegate {
public:
    void downloadFinished(const std::string&, const std::string&) override { ++finished; }
    void downloadFailed(const std::string&, const std::string&) override { ++failed; }
    int finished = 0;
    int failed = 0;
};

// Seconds for one download of the file with the given chunk size.
double downloadOnce(HttpTestServer& server, uint32_t chunkSize, bool& ok)
{
    // Declared first so that it is destroyed last: the folder remains while the application and
    // the download manager that use it are torn down.
    TempDir docs;
    Application app;
    app.setDocumentsRoot(docs.path());
    Application::setInstance(&app);
    Device::setInstance(new iOSDevice(docs.path()));
    CountingDelegate delegate;
    auto started = std::chrono::steady_clock::now();
    {
        // The manager lives in its own block, so its destruction falls inside the measured time
        // and happens while the delegate still exists.
        CocoaDownloadManager manager;
        manager.setChunkSize(chunkSize);
        manager.addDownload(server.url("/bytes/" + std::to_string(kDownloadSize) + ".bin"), "big.bin", &delegate);
        // Callbacks are delivered from the main-thread queue, so this thread has to keep draining
        // it until the delegate has heard the result.
        while (delegate.finished + delegate.failed == 0)
            MainThreadQueue::instance().drain();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ok = delegate.finished == 1;
    // Both globals are cleared before the local application goes out of scope, so neither is left
    // pointing at a dead object.
    Device::setInstance(nullptr);
    Application::setInstance(nullptr);
    return seconds;
}

void BM_LoopbackDownload50MB(benchmark::State& state)
{
    HttpTestServer server;
    if (!server.running()) {
        state.SkipWithError("no test server");
        return;
    }
    HostReachability::setMode(HostReachability::Mode::Wifi);
    const uint32_t chunk = 0x60000;
    // Rounds up to count the last partial chunk: 52,428,800 / 393,216 is 133.3, so there are 134
    // commits, the last of 131,072 bytes.
    const double commits = static_cast<double>((kDownloadSize + chunk - 1) / chunk);
    double chunked = 0, single = 0;
    for (auto _ : state) {
        bool ok = false;
        chunked += downloadOnce(server, chunk, ok);
        state.PauseTiming();
        // This chunk size exceeds the file, so everything is committed at once. The run is a
        // baseline and is kept out of the reported time.
        single += downloadOnce(server, 0x7FFFFFFF, ok);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("download failed");
            return;
        }
    }
    double runs = static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * kDownloadSize);
    // Seconds of difference per run, spread over the commits and turned into milliseconds: 1.34 s
    // over one run gives 1.34 / 134 * 1000 = 10 ms.
    state.counters["ms_per_commit"] = (chunked - single) / runs / commits * 1000.0;
    state.counters["commits"] = commits;
}
BENCHMARK(BM_LoopbackDownload50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
