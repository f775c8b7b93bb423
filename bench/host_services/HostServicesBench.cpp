// The host's services: a frame with the web panel up (update and draw of the
// host overlay, allocations per steady frame) and the support mail's
// attachment of a documents folder of about 1 MB (packed in text mode,
// scrambled and written owner-only).
#include <benchmark/benchmark.h>

#include "../AllocationCounter.h"
#include "../ScratchFolder.h"

#include <GLES/gl.h>
#include <cstdlib>
#include <memory>
#include <string>

#include "application/Application.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostOverlay.h"
#include "platform/ios/IOSWikipediaView.h"
#include "platform/ios/iOSDevice.h"
#include "support/GLTestContext.h"

namespace {

// The context is created once and never deleted, so no GL teardown happens during static
// destruction at exit.
GLTestContext& hostServicesGl()
{
    static GLTestContext& context = *[] {
        // Must be set before the context exists, since Mesa's software rasteriser reads it at
        // start-up; 0 keeps rasterising on the calling thread. The last argument leaves a value
        // already in the environment alone.
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(1024, 768);
    }();
    return context;
}

void BM_WebPanelFrame(benchmark::State& state)
{
    GLTestContext& gl = hostServicesGl();
    if (!gl.ok()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    HostOverlay& overlay = HostOverlay::instance();
    // The overlay owns the panel, and the cast is valid because the pushed object is of that type.
    // The pointer is good only until clearItems().
    auto* panel = static_cast<IOSWikipediaView*>(overlay.push(std::make_unique<IOSWikipediaView>(0)));
    panel->show(0);
    // Called by hand, so that the measured frames show a panel whose load has ended.
    panel->webViewDidFinishLoad();
    // A made-up clock: each frame adds 16667, a sixtieth of this starting value, so the frames do
    // not depend on real time.
    uint64_t now = 1000000;
    // One complete frame before the loop keeps first-draw work out of the figures.
    gl.beginFrame();
    overlay.updateItems(now);
    overlay.draw(1024, 768);
    glFinish();
    uint64_t allocations = 0;
    for (auto _ : state) {
        now += 16667;
        // Summed over all iterations and divided at the end, unlike a single sampled frame; the GL
        // finish and the next beginFrame() stay outside the count.
        uint64_t before = benchAllocations.load();
        overlay.updateItems(now);
        overlay.draw(1024, 768);
        allocations += benchAllocations.load() - before;
        // Draining the GL queue and starting the next frame are not timed, so no iteration
        // inherits the work of the one before.
        state.PauseTiming();
        glFinish();
        gl.beginFrame();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The overlay is shared and outlives this function, so its items and textures are given back
    // while the context still exists.
    overlay.clearItems();
    overlay.releaseTextures();
}
BENCHMARK(BM_WebPanelFrame)->Unit(benchmark::kMicrosecond);

void BM_SupportAttachment(benchmark::State& state)
{
    ScratchFolder folder;
    Application application;
    application.setDocumentsRoot(folder.path);
    // About 1 MB of saves: 50 files of 20 KB.
    for (int i = 0; i < 50; ++i) {
        std::string text = "<save id=\"" + std::to_string(i) + "\">\n";
        for (int k = 0; text.size() < 20 * 1024 - 16; ++k)
            text += "  <element id=\"" + std::to_string(k * 37 + i) + "\" opened=\"1\"/>\n";
        HostFiles::writeAtomic(application.getDocumentsPath("save_" + std::to_string(i) + ".xml"), text + "</save>\n");
    }
    const std::string key = "0F8C2A4E-1B3D-4C5E-9F60-718293A4B5C6";
    size_t packed = 0;
    for (auto _ : state) {
        size_t count = 0;
        std::unique_ptr<unsigned char[]> bytes = application.zipSaveFolder(&count, true);
        packed = count;
        // The length is passed explicitly because packed bytes may contain zeros, which would end
        // a C string early.
        std::string path = iOSDevice::storeSupportAttachment(
            folder.path, key, std::string(reinterpret_cast<const char*>(bytes.get()), count));
        benchmark::DoNotOptimize(path);
    }
    // The size is that of the last pass's archive, before it is stored, rounded down to whole KB.
    state.SetLabel("50 saves of 20 KB, attachment " + std::to_string(packed / 1024) + " KB");
}
BENCHMARK(BM_SupportAttachment)->Unit(benchmark::kMillisecond);

} // namespace
