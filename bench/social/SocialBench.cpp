// The statistics queue and the share texts: one frame of the queue's update
// with 100 forms queued and one in flight (a steady frame should allocate
// nothing); queueing one event onto 99 waiting forms, the whole queue file
// written atomically before the call returns (five such events may come in
// one frame); the Facebook share text of a two-source reaction with the
// sample's English texts.
#include "../AllocationCounter.h"
#include "../ScratchFolder.h"
#include "support/NullDevice.h"

#include "core/JTime.h"
#include "model/LogicReactionInfo.h"
#include "platform/host/HostFiles.h"
#include "resources/HttpForm.h"
#include "resources/Localization.h"
#include "resources/ofxHttpResponse.h"
#include "social/ShareInfo.h"
#include "social/SocialManager.h"
#include "social/StatisticsManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

class StatisticsDevice : public NullDevice {
public:
    std::string getUDID() override { return "0f3c2a9e-5d41-4b7e-9c1a-2e8f6d3b7a10"; }
    std::string getShortGameID() override { return "zo"; }
    // The program's device writer: a temporary file, then a rename.
    bool writeFile(const std::string& path, const std::string& data) override
    {
        return HostFiles::writeAtomic(path, data, nullptr);
    }
};

// A queue over a scratch folder whose sender always takes the form.
struct QueueBench {
    QueueBench()
    {
        auto* device = new StatisticsDevice;
        device->gameId = "ZembleOrin";
        device->platform = "Linux";
        device->version = "0.1.0";
        Device::setInstance(device);
        queue = std::make_unique<StatisticsManager>(folder.path + "/statistics.xml",
                                                    [](const HttpForm&) { return true; });
    }
    ~QueueBench()
    {
        queue.reset();
        Device::setInstance(nullptr);
    }
    void fill(size_t count)
    {
        for (size_t i = queue->queuedCount(); i < count; ++i)
            queue->sendEvent("STAT_BENCH", std::to_string(i));
    }
    // Sends the oldest form and answers it with a 200.
    void answerOne()
    {
        queue->update(JTime::fromMilliseconds(1000));
        ofxHttpResponse ok;
        ok.status = 200;
        queue->newResponse(ok);
    }

    ScratchFolder folder;
    std::unique_ptr<StatisticsManager> queue;
};

void BM_StatisticsUpdateFrame(benchmark::State& state)
{
    QueueBench bench;
    bench.fill(StatisticsManager::kMaxForms);
    bench.queue->update(JTime::fromMilliseconds(1000));  // the oldest goes out
    if (!bench.queue->isInFlight())
        state.SkipWithError("nothing in flight");
    const JTime frame = JTime::fromMilliseconds(16);
    const uint64_t before = benchAllocations.load();
    for (auto _ : state)
        bench.queue->update(frame);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(benchAllocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StatisticsUpdateFrame);

void BM_QueueEventOnto99(benchmark::State& state)
{
    QueueBench bench;
    bench.fill(StatisticsManager::kMaxForms);
    for (auto _ : state) {
        state.PauseTiming();
        bench.answerOne();  // back to 99 waiting, written
        state.ResumeTiming();
        bench.queue->sendEvent("STAT_BENCH", "one more");
    }
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(bench.folder.path + "/statistics.xml"));
}
BENCHMARK(BM_QueueEventOnto99)->Unit(benchmark::kMillisecond);

void BM_FacebookShareText(benchmark::State& state)
{
    // The texts are read through the device.
    auto* device = new StatisticsDevice;
    Device::setInstance(device);
    ScratchFolder languages;
    std::filesystem::create_directories(languages.path + "/EN");
    std::ofstream(languages.path + "/EN/interface.xml")
        << "<?xml version=\"1.0\"?>\n<Localization>"
           "<String name=\"SOCIAL_TEMPLATE_4\">%s mixed {1} and {2} and got {3} at once!</String>"
           "<String name=\"SOCIAL_USERNAME_DUMMY\">A player</String>"
           "<String name=\"Fire\">Fire</String><String name=\"Water\">Water</String>"
           "<String name=\"Steam\">Steam</String><String name=\"Cloud\">Cloud</String>"
           "</Localization>\n";
    Localization localization(languages.path, "EN");
    localization.setLanguage("EN", nullptr);
    Localization::setInstance(&localization);
    ReactionSource sources;
    sources.insert("Fire");
    sources.insert("Water");
    ReactionResult results;
    results.insert("Steam");
    results.insert("Cloud");
    const LogicReactionInfo reaction(sources, results);
    ShareInfo share;
    for (auto _ : state) {
        SocialManager::reactionShare("facebook", reaction, share);
        benchmark::DoNotOptimize(share.message.data());
    }
    if (share.message.find("A player mixed") != 0)
        state.SkipWithError(("unexpected text: " + share.message).c_str());
    Localization::setInstance(nullptr);
    Device::setInstance(nullptr);
}
BENCHMARK(BM_FacebookShareText)->Unit(benchmark::kMicrosecond);

} // namespace
