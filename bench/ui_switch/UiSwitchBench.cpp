// Screen switching over the sample screens plus a generated 300-widget screen
// "Big" whose four pictures are cached beforehand:
// - a switch with no transition when cold (screen and layout documents purged:
//   factory, XML parse, build, resources), rebuilt (documents still parsed)
//   and cached (the screen kept);
// - one switcher update plus draw mid-crossfade against an idle frame, through
//   the drawing recorder and on a headless GL context; each reports the
//   allocations of one steady frame.
#include "../AllocationCounter.h"
#include "../BenchPictures.h"

#include "application/Application.h"
#include "core/Device.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "platform/host/PngImage.h"
#include "resources/ImageManager.h"
#include "support/BuildPaths.h"
#include "support/DrawRecorder.h"
#include "support/GLTestContext.h"
#include "support/NullDevice.h"
#include "support/SizedImage.h"
#include "support/TempDir.h"
#include "ui/ChangeWidgetController.h"
#include "ui/Layout.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const JTime kFrame = JTime::fromMilliseconds(16);

// The 300-widget screen: 20 panels of 14 widgets (4 images, 10 rectangles).
std::string bigScreen()
{
    // Panels form a grid of five columns and four rows: panel 7 stands at x 400, y 190, and the
    // last one ends at 1000 x 760, inside the 1024 x 768 window. Each panel counts itself and its
    // 14 children, so 20 * 15 = 300.
    std::string xml = "<Layout>\n";
    for (int p = 0; p < 20; ++p) {
        xml += "<Widget name=\"panel" + std::to_string(p) + "\" x=\"" + std::to_string((p % 5) * 200) + "\" y=\"" +
               std::to_string((p / 5) * 190) + "\" width=\"200\" height=\"190\">\n";
        for (int i = 0; i < 4; ++i)
            xml += "<Image image=\"/bench/pic" + std::to_string(i) + ".png\" x=\"" + std::to_string(i * 48) +
                   "\" y=\"4\" width=\"44\" height=\"44\"/>\n";
        // Two rows of five rectangles below the images: number 7 is at x 76, y 100. The lowest
        // edge is 134 and the rightmost 186, so they stay within the panel.
        for (int r = 0; r < 10; ++r)
            xml += "<RectWidget x=\"" + std::to_string((r % 5) * 38) + "\" y=\"" + std::to_string(60 + (r / 5) * 40) +
                   "\" width=\"34\" height=\"34\"/>\n";
        xml += "</Widget>\n";
    }
    return xml + "</Layout>\n";
}

// The sample bundle seen through a folder of links, with "Big" and an empty
// screen "Blank" added to its 1024 x 768 screens.
struct Screens {
    // Declared before the application so that it is destroyed after it, and the files stay in
    // place for as long as the application may use them.
    TempDir dir;
    NullDevice* device = new NullDevice;
    Application application;

    explicit Screens(bool realPictures)
    {
        namespace fs = std::filesystem;
        std::string bundle = BuildPaths::sourceDir() + "/bundle";
        // The resolution folder can be a single link because nothing is added to it. The aspect
        // folder has to be a real one, with a link for each entry, since new files are written
        // into it.
        fs::create_directory_symlink(bundle + "/resolution", dir.file("resolution"));
        fs::create_directories(dir.file("aspect/1024x768"));
        std::string layouts;
        for (const auto& entry : fs::directory_iterator(bundle + "/aspect/1024x768")) {
            std::string name = entry.path().filename().string();
            // The layout list is read and not linked: writing the extended list through a link
            // would change the sample bundle itself.
            if (name == "layouts.xml")
                layouts = TempDir::read(entry.path().string());
            else
                fs::create_symlink(entry.path(), dir.file("aspect/1024x768/" + name));
        }
        // The new entries go just before the closing tag. If the list were absent or had no such
        // tag, find would return npos and insert would throw std::out_of_range.
        layouts.insert(layouts.find("</Layouts>"), "\t<Layout name=\"Big\" xml=\"big.xml\"/>\n\t<Layout name=\"Blank\"/>\n");
        dir.write("aspect/1024x768/layouts.xml", layouts);
        dir.write("aspect/1024x768/big.xml", bigScreen());

        // The device and application instances, the data root and the window size are all in place
        // before the aspect, the resolution and the layouts are chosen and loaded.
        Device::setInstance(device);
        Application::setInstance(&application);
        application.setDataRoot(dir.path());
        ScreenScaler::instance().setWindowSize(1024, 768);
        application.chooseAspect();
        application.chooseResolution();
        application.loadLayouts();
        for (int i = 0; i < 4; ++i) {
            std::string name = "bench/pic" + std::to_string(i) + ".png";
            // The pictures are registered under the names "Big" refers to, without the leading
            // slash, as no such files exist in the folder. The plain 64 x 64 images serve the runs
            // whose drawing is recorded, the real ones the runs on GL.
            application.getImageManager()->addImage(
                name, realPictures ? benchPicture(i, name) : std::make_unique<SizedImage>(64, 64));
        }
        switchTo("MainMenu", "");
    }

    ~Screens()
    {
        // The switcher is reset while the application and the device are still the shared
        // instances; they are cleared afterwards, before the members are destroyed.
        switcher().reset();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    ChangeWidgetController& switcher() { return application.getLayoutSwitcher(); }

    // changeLayout is followed by one update of the switcher, so the time of a switch covers both
    // the request and the frame that carries it out.
    void switchTo(const std::string& name, const std::string& transition)
    {
        application.changeLayout(name, transition);
        switcher().update(kFrame);
    }

    void frame()
    {
        switcher().update(kFrame);
        switcher().draw();
    }

    // Keeps a cross-fade running between "MainMenu" and "Big": a new one
    // starts (untimed) whenever the last has ended.
    void keepFading(benchmark::State& state)
    {
        if (switcher().getState() == 5)
            return;
        state.PauseTiming();
        // The target is whichever of the two screens is not current, so the fades alternate in
        // direction. The update gets a default JTime instead of kFrame, leaving the first full
        // frame step to the caller's timed frame.
        application.changeLayout(switcher().getCurrentName() == "Big" ? "MainMenu" : "Big", "crossfade");
        switcher().update(JTime());
        state.ResumeTiming();
    }
};

// How much is dropped before the timed switch: Cold drops the kept screens and the parsed
// documents, Rebuilt only the screens, Cached nothing.
enum class Purge { Cold, Rebuilt, Cached };

void switchBench(benchmark::State& state, Purge purge)
{
    Screens screens(false);
    DrawRecorder recorder;
    for (auto _ : state) {
        state.PauseTiming();
        // Leaving "Big" first makes it an unused layout, which purgeUnusedLayouts can then drop;
        // it also ensures that the timed call is a real change of screen.
        screens.switchTo("Blank", "");
        if (purge != Purge::Cached)
            screens.application.getLayoutManager()->purgeUnusedLayouts();
        if (purge == Purge::Cold)
            Widget::clearXmlCache();
        // Emptied in every iteration, outside the timing, so that recorded drawing does not pile
        // up over the run.
        recorder.clear();
        state.ResumeTiming();
        screens.switchTo("Big", "");
    }
    state.counters["widgets"] = 300;
}

void BM_SwitchCold(benchmark::State& state)
{
    switchBench(state, Purge::Cold);
}
BENCHMARK(BM_SwitchCold)->Unit(benchmark::kMicrosecond);

void BM_SwitchRebuilt(benchmark::State& state)
{
    switchBench(state, Purge::Rebuilt);
}
BENCHMARK(BM_SwitchRebuilt)->Unit(benchmark::kMicrosecond);

void BM_SwitchCached(benchmark::State& state)
{
    switchBench(state, Purge::Cached);
}
BENCHMARK(BM_SwitchCached)->Unit(benchmark::kMicrosecond);

// The allocations of one steady frame.
void reportAllocations(benchmark::State& state, Screens& screens, bool fading)
{
    if (fading)
        screens.keepFading(state);
    // Measures a single frame after the timed loop, when earlier frames have already done any
    // first-time work.
    uint64_t before = benchAllocations.load();
    screens.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(benchAllocations.load() - before);
}

void recordedFrames(benchmark::State& state, bool fading)
{
    Screens screens(false);
    screens.switchTo("Big", "");
    DrawRecorder recorder;
    // An untimed frame first, so that what only the first drawing of "Big" needs does not reach
    // the loop.
    screens.frame();
    for (auto _ : state) {
        if (fading)
            screens.keepFading(state);
        recorder.clear();
        screens.frame();
    }
    recorder.clear();
    reportAllocations(state, screens, fading);
}

void BM_IdleFrameRecorded(benchmark::State& state)
{
    recordedFrames(state, false);
}
BENCHMARK(BM_IdleFrameRecorded)->Unit(benchmark::kMicrosecond);

void BM_CrossFadeFrameRecorded(benchmark::State& state)
{
    recordedFrames(state, true);
}
BENCHMARK(BM_CrossFadeFrameRecorded)->Unit(benchmark::kMicrosecond);

GLTestContext& uiSwitchGl()
{
    // Made once and not deleted, so both GL benchmarks share it. The environment variable has to
    // be set before the context is created, and a value set by the user is kept.
    static GLTestContext& context = *[] {
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(1024, 768);
    }();
    return context;
}

void glFrames(benchmark::State& state, bool fading)
{
    GLTestContext& gl = uiSwitchGl();
    if (!gl.ok()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    // Built only after the context has been checked, because the real pictures are meant for GL;
    // being a local, it is also destroyed while the context still exists.
    Screens screens(true);
    screens.switchTo("Big", "");
    ofEnableAlphaBlending();
    gl.beginFrame();
    screens.frame();
    // Completes the warm-up frame, so its GL work does not run into the first timed one.
    glFinish();
    for (auto _ : state) {
        if (fading)
            screens.keepFading(state);
        screens.frame();
        // Only the update and the issuing of GL calls are timed. Waiting for the drawing and
        // starting the next frame happen with the clock stopped, so each iteration begins with no
        // GL work pending from the last.
        state.PauseTiming();
        glFinish();
        gl.beginFrame();
        state.ResumeTiming();
    }
    reportAllocations(state, screens, fading);
    glFinish();
}

void BM_IdleFrameGL(benchmark::State& state)
{
    glFrames(state, false);
}
BENCHMARK(BM_IdleFrameGL)->Unit(benchmark::kMicrosecond);

void BM_CrossFadeFrameGL(benchmark::State& state)
{
    glFrames(state, true);
}
BENCHMARK(BM_CrossFadeFrameGL)->Unit(benchmark::kMicrosecond);

} // namespace
