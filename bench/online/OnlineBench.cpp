// Building and signing a start-game request; one frame of the notification
// popup over a log of 1,000 shown entries (the log is walked every frame; a
// steady frame should allocate nothing); running one push message against a
// record of 10,000 processed numbers (read, parsed and written back each time:
// the record grows without bound).
#include "../AllocationCounter.h"
#include "../ScratchFolder.h"
#include "support/NullDevice.h"

#include "application/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "graphics/ScreenScaler.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "online/Networking.h"
#include "online/NotificationWidget.h"
#include "online/RemoteNotificationManager.h"
#include "core/EventDispatcher.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times three pieces of online work, each against an application of its own. Every benchmark
// function first builds an OnlineBenchApp, which installs a device with fixed identity strings and
// an application over a scratch folder as the process-wide instances, and takes both out again
// when the function returns. Setup stays outside the measured part, either ahead of the loop or
// under paused timing.
class IdentifiedDevice : public NullDevice {
public:
    std::string getUDID() override { return "0f3c2a9e-5d41-4b7e-9c1a-2e8f6d3b7a10"; }
    std::string getPushToken() override { return "abc123abc123abc123abc123abc123abc123"; }
    std::string getRegion() override { return "US"; }
    std::string getDeviceDesc() override { return "Linux-x86_64"; }
    std::string getTimeZone() override { return "UTC"; }
};

// An application over a scratch folder with its configuration and log.
struct OnlineBenchApp {
    OnlineBenchApp()
    {
        auto* device = new IdentifiedDevice;
        device->gameId = "ZembleOrin";
        device->platform = "Linux";
        device->version = "0.1.0";
        device->gameType = 1;
        // The device is installed before the application is set up, so a step below that asks for
        // the current device finds this one.
        Device::setInstance(device);
        ScreenScaler::instance().setDesignSize(1024, 768);
        Application::setInstance(&application);
        application.setDataRoot(data.path);
        application.setDocumentsRoot(data.path);
        // Both roots must be set by now, so that what the configuration and the log resolve
        // against them lands in the scratch folder.
        application.createConfig();
        application.createNotifications();
    }
    ~OnlineBenchApp()
    {
        // This body runs before the members are destroyed, so the process-wide pointer is cleared
        // while the application still exists.
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // Declared before the application and therefore destroyed after it: the folder outlasts the
    // object that uses it.
    ScratchFolder data;
    Application application;
};

void BM_StartGameRequest(benchmark::State& state)
{
    OnlineBenchApp app;
    const std::string parameters = "&token=abc123&lang=EN&region=US&timestamp=1767225600&timezone=UTC&tags="
                                   "&progress=120&device=Linux-x86_64&scr=1024x768";
    for (auto _ : state) {
        // The signature covers the whole text, from the leading "?" to the last parameter, so the
        // text must be complete before it is signed.
        const std::string text = "?cmd=start_game&" + Networking::commonQuery() + parameters;
        std::string url = "http://127.0.0.1:8765/zembleorin/stats.php" + text + Networking::signature(text);
        benchmark::DoNotOptimize(url);
    }
}
BENCHMARK(BM_StartGameRequest);

void BM_NotificationPopupFrame(benchmark::State& state)
{
    OnlineBenchApp app;
    NotificationMng* log = app.application.getNotificationMng();
    log->clear();
    for (int i = 0; i < 1000; ++i) {
        auto* entry = new NotificationInfo("NOTE_" + std::to_string(i), "", "", "", "");
        // Marked as shown before it is added, so the popup has 1,000 entries to pass over and none
        // to display.
        entry->setShown(true);
        log->add(entry);
    }
    NotificationWidget widget;
    widget.willAppear();
    // The event and one update run ahead of the loop, which keeps first-time work out of the
    // count.
    sendNamedEvent("e_notification_can_show");
    widget.update(JTime::fromMilliseconds(16));
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Relaxed order is enough, since one thread takes both readings and only their difference
        // is used.
        const uint64_t before = benchAllocations.load(std::memory_order_relaxed);
        widget.update(JTime::fromMilliseconds(16));
        allocations += benchAllocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    widget.didDisappear();
}
BENCHMARK(BM_NotificationPopupFrame);

void BM_RunPendingWithProcessedRecord(benchmark::State& state)
{
    OnlineBenchApp app;
    // Builds "100000,100003,...,129997", with no comma before the first number.
    std::string record;
    for (int i = 0; i < 10000; ++i)
        record += (i ? "," : "") + std::to_string(100000 + i * 3);
    RemoteNotificationManager manager;
    // Counts up from 1, so a message repeats no earlier number and stays below the record's first
    // entry for 99,999 iterations.
    uint64_t number = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Written back before each run, so that every iteration starts from the same 10,000
        // numbers and not from a record lengthened by earlier messages.
        app.application.getConfig()->setString(cfgkey::processed_remote_notifications, record);
        manager.enqueue("received", "r", number++, "");
        state.ResumeTiming();
        manager.runPending();
    }
}
BENCHMARK(BM_RunPendingWithProcessedRecord);

} // namespace
