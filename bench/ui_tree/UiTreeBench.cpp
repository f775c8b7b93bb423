// One frame of a 500-widget tree (300 rectangles, 200 images sharing four
// pictures, four levels deep, some anchored, two clipping): update plus
// render, first through the drawing recorder (no GL work), then through the
// real drawing layer on a headless GL context, with the closing glFinish timed
// on its own. Steady frames should allocate nothing: each benchmark reports the
// allocations of one frame after the first.
#include "../AllocationCounter.h"
#include "../BenchPictures.h"
#include "UiTreeGl.h"

#include "application/Application.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "platform/host/PngImage.h"
#include "resources/ImageManager.h"
#include "support/DrawRecorder.h"
#include "support/GLTestContext.h"
#include "support/SizedImage.h"
#include "ui/JImage.h"
#include "ui/RectWidget.h"
#include "graphics/ScreenScaler.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

GLTestContext* uiTreeGlOrSkip(benchmark::State& state)
{
    // The one GL context of the program (a hidden host window under SDL's
    // offscreen driver), current on the benchmark thread.
    static GLTestContext& gl = *[] {
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(1024, 768);
    }();
    if (gl.ok())
        return &gl;
    state.SkipWithError(gl.error().c_str());
    return nullptr;
}

namespace {

struct UiTree {
    Application application;
    Widget root{"root"};
    int rects = 0;
    int images = 0;

    // With `realPictures` the images draw textures (a GL context must be
    // current); otherwise they are pictures of a size that draw nothing.
    explicit UiTree(bool realPictures)
    {
        Application::setInstance(&application);
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        ImageManager* cache = application.getImageManager();
        for (int i = 0; i < 4; ++i)
            cache->addImage("pic" + std::to_string(i) + ".png",
                            realPictures ? benchPicture(i, "pic" + std::to_string(i) + ".png")
                                         : std::make_unique<SizedImage>(64, 64));
        root.setFrame(ofRectangle(0, 0, 1024, 768));
        for (int g = 0; g < 10; ++g) {
            RectWidget* group = addRect(root, ofRectangle(static_cast<float>(g % 5) * 200, g < 5 ? 0.0f : 384.0f, 200, 384));
            if (g == 2 || g == 7)
                group->setClipMode(Widget::kClipBounds);
            addRect(*group, ofRectangle(5, 5, 20, 20)); // the tenth rectangle of the fourth level
            for (int s = 0; s < 4; ++s) {
                RectWidget* sub = addRect(*group, ofRectangle(0, static_cast<float>(s) * 96, 200, 96));
                if (s % 2 == 0)
                    sub->setAnchor(parseAlign("N"));
                for (int i = 0; i < 5; ++i) {
                    auto* image = new JImage;
                    image->setImageName("pic" + std::to_string((g + s + i) % 4) + ".png");
                    image->setFrame(ofRectangle(static_cast<float>(i) * 38, 10, 32, 32));
                    if (i % 2 == 1)
                        image->setAnchor(parseAlign("S"));
                    if (i == 4)
                        image->setContentMode(JImage::kContentAspectFit);
                    image->setOwnedByParent(true);
                    sub->addChild(image, 100, false);
                    ++images;
                }
                for (int r = 0; r < 6; ++r)
                    addRect(*sub, ofRectangle(static_cast<float>(r) * 30, 60, 25, 25))->setAlpha(0.5f);
            }
        }
        root.willAppear();
        root.didAppear();
        root.update(JTime::fromMilliseconds(16));
    }

    ~UiTree()
    {
        root.willDisappear();
        root.didDisappear();
        root.removeAllChildren();
        Application::setInstance(nullptr);
    }

    RectWidget* addRect(Widget& parent, const ofRectangle& frame)
    {
        auto* rect = new RectWidget;
        rect->setFrame(frame);
        rect->setColor(0xFF000000u | static_cast<uint32_t>(rects * 2654435761u >> 8));
        rect->setOwnedByParent(true);
        parent.addChild(rect, 100, false);
        ++rects;
        return rect;
    }

    void frame()
    {
        root.update(JTime::fromMilliseconds(16));
        root.render();
    }
};

void reportAllocations(benchmark::State& state, UiTree& tree)
{
    uint64_t before = benchAllocations.load();
    tree.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(benchAllocations.load() - before);
    state.counters["widgets"] = tree.rects + tree.images;
}

void BM_UiTreeFrameRecorded(benchmark::State& state)
{
    UiTree tree(false);
    DrawRecorder recorder;
    tree.frame();
    for (auto _ : state) {
        recorder.clear();
        tree.frame();
    }
    recorder.clear();
    reportAllocations(state, tree);
    state.counters["operations"] = static_cast<double>(recorder.size());
}
BENCHMARK(BM_UiTreeFrameRecorded);

void BM_UiTreeFrameGL(benchmark::State& state)
{
    GLTestContext* gl = uiTreeGlOrSkip(state);
    if (gl == nullptr)
        return;
    UiTree tree(true);
    ofEnableAlphaBlending();
    gl->beginFrame();
    tree.frame();
    glFinish();
    for (auto _ : state) {
        tree.frame();
        state.PauseTiming();
        glFinish();
        gl->beginFrame();
        state.ResumeTiming();
    }
    reportAllocations(state, tree);
    glFinish();
}
BENCHMARK(BM_UiTreeFrameGL)->Unit(benchmark::kMicrosecond);

void BM_UiTreeGLFinish(benchmark::State& state)
{
    GLTestContext* gl = uiTreeGlOrSkip(state);
    if (gl == nullptr)
        return;
    UiTree tree(true);
    ofEnableAlphaBlending();
    for (auto _ : state) {
        state.PauseTiming();
        gl->beginFrame();
        tree.frame();
        state.ResumeTiming();
        glFinish();
    }
}
BENCHMARK(BM_UiTreeGLFinish)->Unit(benchmark::kMicrosecond);

} // namespace
