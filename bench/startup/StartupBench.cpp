// Start-up and frame cost of the whole program, in-process and headless: the
// shell's window and renderer, ZOApp with its set-up thread and the sample
// bundle, until "MainMenu" is the current screen; then steady frames, and the
// same frames with the 1136 x 640 movie of the fixtures playing over them.
// ZEMBLE_BENCH_PROFILE=phone starts the phone profile instead of the tablet,
// and ZEMBLE_BENCH_BUNDLE=DIR another bundle folder (an older sample, say).
#include "application/Application.h"
#include "core/Device.h"
#include "application/ZOApp.h"
#include "ofAppiPhoneWindow.h"
#include "ofxiPhoneAppDelegate.h"
#include "ofxiPhoneExtras.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostMoviePlayer.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/MainThreadQueue.h"
#include "support/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

// intercept_tls_get_addr=0, as for the end-to-end runs of the program: the
// leak check at exit otherwise walks a dynamic TLS block of the GL driver that
// the toolchain's sanitizer misreads, and its tracer crashes now and then.
// Options given in ASAN_OPTIONS still apply; without the sanitizer nothing
// calls this.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Program {
    std::unique_ptr<ofxiPhoneAppDelegate> delegate;
    ZOApp* app = nullptr;
    bool ok = false;
    double toMainMenuMs = 0;
    double longestSetupFrameMs = 0;
    // The process's peak resident memory once the main menu is up.
    double peakMegabytes = 0;
};

std::string environment(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// One start-up per process: the kit's data paths switch off for good at init.
Program& program()
{
    static Program* p = [] {
        auto* p = new Program;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        char folder[] = "/tmp/zemble-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return p;
        std::string bundle = environment("ZEMBLE_BENCH_BUNDLE", BuildPaths::sourceDir() + "/bundle");
        DeviceProfile profile = DeviceProfile::tablet();
        DeviceProfile::byName(environment("ZEMBLE_BENCH_PROFILE", "tablet"), profile);
        DeviceProfile::setCurrent(profile);
        BundleInfo::loadMain(bundle);
        ofxiPhoneSetDocumentsDirectory(folder);
        ofSetupOpenGL(1024, 768, 1);
        p->app = new ZOApp();
        ofSetAppPtr(p->app);
        Clock::time_point start = Clock::now();
        p->delegate = std::make_unique<ofxiPhoneAppDelegate>(bundle, false);
        std::string error;
        if (!p->delegate->didFinishLaunchingWithOptions("", false, error))
            return p;
        p->delegate->applicationDidBecomeActive();
        Application* application = p->app->getApplication();
        while (application->getLayoutSwitcher().getCurrentName() != "MainMenu" && millisSince(start) < 10000) {
            bool setupFrame = application->isSetupComplete() && !application->isSetupQueueEmpty();
            Clock::time_point frame = Clock::now();
            MainThreadQueue::instance().drain();
            p->delegate->timerLoop();
            if (setupFrame)
                p->longestSetupFrameMs = std::max(p->longestSetupFrameMs, millisSince(frame));
        }
        p->toMainMenuMs = millisSince(start);
        p->ok = application->getLayoutSwitcher().getCurrentName() == "MainMenu";
        struct rusage usage = {};
        if (getrusage(RUSAGE_SELF, &usage) == 0)
            p->peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
        return p;
    }();
    return *p;
}

void BM_StartupToMainMenu(benchmark::State& state)
{
    Program& p = program();
    if (!p.ok) {
        state.SkipWithError("the program did not reach MainMenu");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(p.toMainMenuMs);
    state.counters["to_main_menu_ms"] = p.toMainMenuMs;
    state.counters["longest_setup_frame_ms"] = p.longestSetupFrameMs;
    state.counters["peak_rss_mb"] = p.peakMegabytes;
}
BENCHMARK(BM_StartupToMainMenu)->Iterations(1);

// One steady frame: the host overlay's update (nothing on it), the
// application's update outside the GL lock, draw under it, present.
void BM_SteadyFrame(benchmark::State& state)
{
    Program& p = program();
    if (!p.ok) {
        state.SkipWithError("the program did not reach MainMenu");
        return;
    }
    for (auto _ : state) {
        HostOverlay::instance().updateItems(HostClock::monotonicMicros());
        p.delegate->timerLoop();
    }
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

// The same frame while a movie plays over the main menu on real time: its
// decoder runs on its own thread, the frame takes the picture due (a new one
// every 33 ms), uploads it and draws it full screen. A movie that has ended
// is started again.
void BM_SteadyFrameWithMovie(benchmark::State& state)
{
    Program& p = program();
    if (!p.ok) {
        state.SkipWithError("the program did not reach MainMenu");
        return;
    }
    const std::string movie = BuildPaths::fixturesDir() + "/movies/bench_1136x640.mp4";
    int64_t movies = 0;
    for (auto _ : state) {
        // An ended player leaves the overlay at the update after its end.
        if (HostOverlay::instance().items().empty()) {
            HostMoviePlayer::play("bench_1136x640.mp4", movie, nullptr);
            ++movies;
        }
        HostOverlay::instance().updateItems(HostClock::monotonicMicros());
        p.delegate->timerLoop();
    }
    HostOverlay::instance().clearItems();
    state.counters["movies"] = static_cast<double>(movies);
}
BENCHMARK(BM_SteadyFrameWithMovie)->Unit(benchmark::kMicrosecond);

} // namespace
