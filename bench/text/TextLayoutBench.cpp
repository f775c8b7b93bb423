// The text engine: word wrap and layout of a 2,000-character paragraph at
// width 600, with the fixed-advance test font (drawing recorded) and with
// DejaVu Sans 24 (drawing on the headless GL context), and a label drawing its
// cached runs. Each benchmark reports its heap allocations per call.
#include "../AllocationCounter.h"
#include "TextBenchGl.h"

#include "application/Application.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ofGraphics.h"
#include "graphics/uniMapper.h"
#include "support/BuildPaths.h"
#include "support/DrawRecorder.h"
#include "support/FixedAdvanceFont.h"
#include "support/GLTestContext.h"
#include "ui/Label.h"
#include "ui/TextEngine.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace text_layout_bench {

// About 2,000 characters of words with a few colour tags and soft hyphens.
const std::string& paragraph()
{
    static const std::string text = [] {
        const char* words[] = {"Fire", "and", "Water", "make", "Steam;", "Earth", "with", "Air", "gives",
                               "Dust,", "and", "Life", "comes", "from", "Swamp", "and", "Energy."};
        std::string out;
        for (int i = 0; out.size() < 2000; ++i) {
            if (i % 40 == 7)
                out += "{{color=ffff0000}}al|che|my{{/color}} ";
            else if (i % 25 == 3)
                out += "dis|co|ve|ry ";
            else
                out += std::string(words[i % 17]) + " ";
        }
        return out;
    }();
    return text;
}

// 2,000 characters with a "|" after every third letter.
const std::string& hyphenDense()
{
    static const std::string text = [] {
        std::string out;
        for (int i = 0; out.size() < 2000; ++i)
            out += (i % 9 == 8) ? " " : (i % 3 == 2 ? "e|" : "e");
        return out;
    }();
    return text;
}

// DejaVu Sans 24 for the paragraph's characters; null without GL.
ScalingFont* dejaVu()
{
    static ScalingFont* font = []() -> ScalingFont* {
        if (!textBenchGl().ok())
            return nullptr;
        uniMapper* set = new uniMapper(paragraph() + hyphenDense() + "-");
        auto* made = new ScalingFont;
        made->setCharset(set);
        set->release();
        made->loadFont(BuildPaths::sourceDir() + "/bundle/fonts/DejaVuSans.ttf", 24, false);
        made->ofTrueTypeFont::setLineHeight(28);
        return made->isLoaded() ? made : nullptr;
    }();
    return font;
}

ScalingFont* fontFor(benchmark::State& state)
{
    static FixedAdvanceFont fixed;
    if (state.range(0) == 0)
        return &fixed;
    ScalingFont* font = dejaVu();
    if (font == nullptr)
        state.SkipWithError("no GL context or font");
    return font;
}

void reportAllocations(benchmark::State& state, uint64_t before)
{
    uint64_t count = benchAllocations.load() - before;
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
}

void BM_WrapParagraph(benchmark::State& state)
{
    ScalingFont* font = fontFor(state);
    if (font == nullptr)
        return;
    const std::string& text = state.range(1) == 0 ? paragraph() : hyphenDense();
    uint64_t before = benchAllocations.load();
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        benchmark::DoNotOptimize(wrapTextToWidth(*font, text, 600, 0, &width, &height));
    }
    reportAllocations(state, before);
}
// (font: 0 test, 1 DejaVu Sans 24; text: 0 paragraph, 1 "|" every three characters)
BENCHMARK(BM_WrapParagraph)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

void BM_LayoutParagraph(benchmark::State& state)
{
    ScalingFont* font = fontFor(state);
    if (font == nullptr)
        return;
    // The test font only reports its strings; DejaVu draws them on GL.
    std::unique_ptr<DrawRecorder> recorder;
    if (state.range(0) == 0)
        recorder = std::make_unique<DrawRecorder>();
    uint64_t before = benchAllocations.load();
    for (auto _ : state) {
        if (recorder)
            recorder->clear();
        TextRuns runs = layoutTextRuns(*font, ofRectangle(0, 0, 600, 2000), paragraph(), true, 0xFFFFFFFFu, 0, 0x211);
        benchmark::DoNotOptimize(runs.data());
        if (!recorder)
            glFlush();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_LayoutParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A label of the paragraph drawing its cached runs (test font, recorded).
void BM_LabelDrawCached(benchmark::State& state)
{
    Application application;
    Application::setInstance(&application);
    auto fonts = std::make_unique<FontManager>();
    fonts->addFont("test", std::make_unique<FixedAdvanceFont>());
    application.setFontManager(std::move(fonts));
    {
        DrawRecorder recorder;
        Label label("bench");
        label.setFont("test");
        label.setFrame(ofRectangle(0, 0, 600, 1000));
        label.setText(false, paragraph());
        label.draw();
        label.draw();
        recorder.clear();
        uint64_t before = benchAllocations.load();
        for (auto _ : state) {
            recorder.clear();
            label.draw();
        }
        reportAllocations(state, before);
        state.counters["runs"] = static_cast<double>(label.getTextRuns().size());
    }
    Application::setInstance(nullptr);
}
BENCHMARK(BM_LabelDrawCached)->Unit(benchmark::kMicrosecond);

} // namespace text_layout_bench
