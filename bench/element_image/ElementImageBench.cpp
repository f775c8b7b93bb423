// A pane of 200 element pictures (a 20 x 10 grid, captions on): update plus
// render of one frame, through the drawing recorder (no GL work) and on a
// headless GL context with textures and a TrueType caption font; and the
// frame of one ghost element, which refreshes while its ghost time runs.
// Steady frames should allocate nothing: each benchmark reports the
// allocations of one frame after the first.
#include "../AllocationCounter.h"
#include "support/BuildPaths.h"
#include "../BenchPictures.h"

#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ofGraphics.h"
#include "graphics/uniMapper.h"
#include "model/Game.h"
#include "screens/ElementImage.h"
#include "screens/ScreensTestSupport.h"
#include "support/DrawRecorder.h"
#include "support/GLTestContext.h"
#include "ui/TextEngine.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kNames[] = {"Fire", "Water", "Quest", "Two words", "One two three"};

struct Pane {
    std::unique_ptr<ScreensEnvironment> env;
    std::vector<Game::ElementInfo> records;
    Widget root{"pane"};
    uniMapper* charset = nullptr;

    // With `gl` the pictures have textures and the caption font is DejaVu Sans.
    Pane(bool gl, int count)
    {
        ScreensEnvironment::PictureMaker maker = nullptr;
        if (gl) {
            maker = [](const std::string& name, float, float) {
                return benchPicture(static_cast<int>(name.size() % 4), name);
            };
        }
        env = std::make_unique<ScreensEnvironment>(true, maker);
        if (gl) {
            charset = new uniMapper("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ");
            env->fonts().loadFont("small", (BuildPaths::sourceDir() + "/bundle/fonts/DejaVuSans.ttf"), 12, false, charset, 10);
        } else {
            env->addFont("small", 12);
        }
        records.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            records.emplace_back(LogicElementInfo(kNames[i % 5], "Fire", false, false, "", "", i % 7 == 0));
        root.setFrame(ofRectangle(0, 0, 1024, 768));
        for (int i = 0; i < count; ++i) {
            auto* image = new ElementImage(&records[static_cast<size_t>(i)]);
            image->setFrame(ofRectangle(static_cast<float>(i % 20) * 50, static_cast<float>(i / 20) * 75, 40, 50));
            image->setSelected(i % 11 == 0);
            image->setOwnedByParent(true);
            root.addChild(image, 100, false);
        }
        root.willAppear();
        root.didAppear();
        root.update(JTime::fromMilliseconds(16));
    }
    ~Pane()
    {
        root.willDisappear();
        root.didDisappear();
        root.removeAllChildren();
        env.reset();
        if (charset != nullptr)
            charset->release();
    }
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    void frame()
    {
        root.update(JTime::fromMilliseconds(16));
        root.render();
    }
};

void reportAllocations(benchmark::State& state, Pane& pane)
{
    const uint64_t before = benchAllocations.load();
    pane.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(benchAllocations.load() - before);
}

// Frames through the drawing recorder; the operations of one frame.
void recordFrames(benchmark::State& state, Pane& pane)
{
    DrawRecorder recorder;
    pane.frame();
    for (auto _ : state) {
        recorder.clear();
        pane.frame();
    }
    recorder.clear();
    reportAllocations(state, pane);
    state.counters["operations"] = static_cast<double>(recorder.size());
}

void BM_ElementPaneRecorded(benchmark::State& state)
{
    Pane pane(false, 200);
    recordFrames(state, pane);
}
BENCHMARK(BM_ElementPaneRecorded)->Unit(benchmark::kMicrosecond);

GLTestContext* elementGlOrSkip(benchmark::State& state)
{
    static GLTestContext& context = *[] {
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(1024, 768);
    }();
    if (context.ok())
        return &context;
    state.SkipWithError(context.error().c_str());
    return nullptr;
}

void BM_ElementPaneGL(benchmark::State& state)
{
    GLTestContext* gl = elementGlOrSkip(state);
    if (gl == nullptr)
        return;
    Pane pane(true, 200);
    ofEnableAlphaBlending();
    gl->beginFrame();
    pane.frame();
    glFinish();
    for (auto _ : state) {
        pane.frame();
        state.PauseTiming();
        glFinish();
        gl->beginFrame();
        state.ResumeTiming();
    }
    reportAllocations(state, pane);
    glFinish();
}
BENCHMARK(BM_ElementPaneGL)->Unit(benchmark::kMicrosecond);

// One element per frame, recorded: an ordinary one (argument 0) and a ghost
// (argument 1), which refreshes every frame while its ghost time runs.
void BM_OneElementFrame(benchmark::State& state)
{
    Pane pane(false, 1);
    if (state.range(0) == 1)
        pane.records[0].setGhostTime(pane.env->application().getCurrentTime() + 3600);
    recordFrames(state, pane);
}
BENCHMARK(BM_OneElementFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the ghost's refresh would add every frame without its caption cache:
// the wrap of its caption.
void BM_GhostCaptionWrap(benchmark::State& state)
{
    Pane pane(false, 1);
    ScalingFont* font = pane.env->fonts().getFont("small");
    const std::string caption = "LOCKED";
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        benchmark::DoNotOptimize(wrapTextToWidth(*font, caption, 56, 0, &width, &height));
    }
}
BENCHMARK(BM_GhostCaptionWrap)->Unit(benchmark::kMicrosecond);

} // namespace
