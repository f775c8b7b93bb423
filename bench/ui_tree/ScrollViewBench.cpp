// A scrolling list of 500 rows (a text and a picture each) scrolled to the
// middle: one frame (update plus render) with the rows squeezed at the edges
// and drawn plainly, through the drawing recorder and on the headless GL
// context; and the motion step alone (a view coasting over one tall row).
// Steady frames should allocate nothing: each benchmark reports the
// allocations of one frame after the timed ones.
#include "../AllocationCounter.h"
#include "../BenchPictures.h"
#include "UiTreeGl.h"

#include "application/Application.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ofGraphics.h"
#include "graphics/uniMapper.h"
#include "resources/ImageManager.h"
#include "support/BuildPaths.h"
#include "support/DrawRecorder.h"
#include "support/FixedAdvanceFont.h"
#include "support/GLTestContext.h"
#include "support/SizedImage.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "graphics/ScreenScaler.h"
#include "ui/ScrollView.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace scroll_bench {

constexpr int kRows = 500;
constexpr float kRowHeight = 50.0f;
const JTime kFrame = JTime::fromMilliseconds(16);

std::string rowText(int index)
{
    return "Line " + std::to_string(index) + " of the credits";
}

// DejaVu Sans 24 for the rows' characters; the GL context must be current.
std::unique_ptr<ScalingFont> rowFont()
{
    auto* set = new uniMapper("Line 0123456789ofthecrds");
    auto font = std::make_unique<ScalingFont>();
    font->setCharset(set);
    set->release();
    font->loadFont(BuildPaths::sourceDir() + "/bundle/fonts/DejaVuSans.ttf", 24, false);
    return font;
}

struct ScrollRig {
    Application application;
    ScrollView* view = nullptr;

    // `plain`: "clip" 1 (rows drawn as they are); otherwise rows crossing an
    // edge are squeezed and faded. With `gl` the pictures are textures and
    // the text is DejaVu Sans (a GL context must be current).
    ScrollRig(bool plain, bool gl)
    {
        Application::setInstance(&application);
        application.setDataRoot(BuildPaths::sourceDir() + "/bundle");
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        auto fonts = std::make_unique<FontManager>();
        if (gl)
            fonts->addFont("row", rowFont());
        else
            fonts->addFont("row", std::make_unique<FixedAdvanceFont>());
        application.setFontManager(std::move(fonts));
        ImageManager* cache = application.getImageManager();
        const char* pictures[] = {"row0.png", "row1.png", "row2.png", "row3.png", "interface/scroller.png",
                                  "interface/arrow_shop_up.png", "interface/arrow_shop_down.png"};
        for (int i = 0; i < 7; ++i)
            cache->addImage(pictures[i], gl ? benchPicture(i % 4, pictures[i]) : std::make_unique<SizedImage>(24, 24));

        TiXmlElement xml("ScrollView");
        xml.SetAttribute("x", "212");
        xml.SetAttribute("y", "180");
        xml.SetAttribute("width", "600");
        xml.SetAttribute("height", "300");
        xml.SetAttribute("sliderx", "588");
        xml.SetAttribute("clip", plain ? "1" : "0");
        view = new ScrollView("list");
        view->loadFromXml("bench.xml", &xml);
        for (int i = 0; i < kRows; ++i) {
            auto* row = new Widget("row" + std::to_string(i));
            row->setFrame(ofRectangle(0, 0, 600, kRowHeight));
            auto* label = new Label("text");
            label->setFont("row");
            label->setFrame(ofRectangle(0, 0, 540, kRowHeight));
            label->setText(false, rowText(i));
            add(*row, label);
            auto* image = new JImage("picture");
            image->setImageName("row" + std::to_string(i % 4) + ".png");
            image->setFrame(ofRectangle(550, 1, 48, 48));
            add(*row, image);
            add(*view, row);
        }
        view->willAppear();
        view->didAppear();
        // Mid-list, half a row off the grid so rows cross both edges.
        view->getContent()->setPosition(0, -(kRows / 2) * kRowHeight - kRowHeight / 2);
        frame();
    }

    ~ScrollRig()
    {
        view->willDisappear();
        view->didDisappear();
        delete view;
        Application::setInstance(nullptr);
    }

    static void add(Widget& parent, Widget* child)
    {
        child->setOwnedByParent(true);
        parent.addChild(child, 100, false);
    }

    void frame()
    {
        view->update(kFrame);
        view->render();
    }
};

void reportAllocations(benchmark::State& state, ScrollRig& rig)
{
    uint64_t before = benchAllocations.load();
    rig.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(benchAllocations.load() - before);
}

// (mode: 0 squeezed, 1 plain)
void BM_ScrollViewFrameRecorded(benchmark::State& state)
{
    ScrollRig rig(state.range(0) == 1, false);
    DrawRecorder recorder;
    rig.frame();
    for (auto _ : state) {
        recorder.clear();
        rig.frame();
    }
    recorder.clear();
    reportAllocations(state, rig);
    state.counters["operations"] = static_cast<double>(recorder.size());
}
BENCHMARK(BM_ScrollViewFrameRecorded)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ScrollViewFrameGL(benchmark::State& state)
{
    GLTestContext* gl = uiTreeGlOrSkip(state);
    if (gl == nullptr)
        return;
    ScrollRig rig(state.range(0) == 1, true);
    ScalingFont* font = rig.application.getFontManager()->getFont("row");
    if (font == nullptr || !font->isLoaded()) {
        state.SkipWithError("DejaVu Sans did not load");
        return;
    }
    ofEnableAlphaBlending();
    gl->beginFrame();
    rig.frame();
    glFinish();
    for (auto _ : state) {
        rig.frame();
        state.PauseTiming();
        glFinish();
        gl->beginFrame();
        state.ResumeTiming();
    }
    reportAllocations(state, rig);
    glFinish();
}
BENCHMARK(BM_ScrollViewFrameGL)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The motion step: a view over one row 25,000 long, put back mid-row and
// given the same speed every frame, so each update coasts the same way.
void BM_ScrollViewMotionStep(benchmark::State& state)
{
    Application application;
    Application::setInstance(&application);
    {
        ScrollView view("list");
        view.setFrame(ofRectangle(0, 0, 600, 300));
        view.setScrollAxes(true, false);
        auto* row = new Widget("row");
        row->setFrame(ofRectangle(0, 0, 600, kRows * kRowHeight));
        ScrollRig::add(view, row);
        view.willAppear();
        view.didAppear();
        auto step = [&view] {
            view.getContent()->setPosition(0, -12500.0f);
            view.setVelocity(0.0f, -1500.0f);
            view.update(kFrame);
        };
        step();
        for (auto _ : state)
            step();
        uint64_t before = benchAllocations.load();
        step();
        state.counters["allocs_per_frame"] = static_cast<double>(benchAllocations.load() - before);
        benchmark::DoNotOptimize(view.getContent()->getFrame().y);
        view.willDisappear();
        view.didDisappear();
    }
    Application::setInstance(nullptr);
}
BENCHMARK(BM_ScrollViewMotionStep);

} // namespace scroll_bench
