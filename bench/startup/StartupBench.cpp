// Start-up and frame cost of the whole program, in-process and headless: the
// shell's window and renderer, ZOApp with its set-up thread and the sample
// bundle, until "MainMenu" is the current screen; then steady frames.
#include "application/Application.h"
#include "core/Device.h"
#include "application/ZOApp.h"
#include "ofAppiPhoneWindow.h"
#include "ofxiPhoneAppDelegate.h"
#include "ofxiPhoneExtras.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/MainThreadQueue.h"
#include "support/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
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
};

// One start-up per process: the kit's data paths switch off for good at init.
Program& program()
{
    static Program* p = [] {
        auto* p = new Program;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        char folder[] = "/tmp/zemble-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return p;
        std::string bundle = BuildPaths::sourceDir() + "/bundle";
        DeviceProfile::setCurrent(DeviceProfile::tablet());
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
}
BENCHMARK(BM_StartupToMainMenu)->Iterations(1);

// One steady frame: update outside the GL lock, draw under it, present.
void BM_SteadyFrame(benchmark::State& state)
{
    Program& p = program();
    if (!p.ok) {
        state.SkipWithError("the program did not reach MainMenu");
        return;
    }
    for (auto _ : state)
        p.delegate->timerLoop();
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

} // namespace
