// Glyph atlases, the font step of a language, measuring and drawing text, and
// the string-table look-ups, over the sample bundle. Nothing is written.
#include "core/CharsetRetriever.h"
#include "core/Device.h"
#include "graphics/FontManager.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTrueTypeFont.h"
#include "graphics/uniMapper.h"
#include "resources/Localization.h"
#include "support/BuildPaths.h"
#include "support/GLTestContext.h"
#include "TextBenchGl.h"
#include "utils/ofUtils.h"

#include "../../tests/support/NullDevice.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

// The one GL context of the program, current on the benchmark thread.
GLTestContext& textBenchGl()
{
    // The context is created on the first call and held through a reference to a heap object that
    // is not deleted, so it stays current for every later benchmark and no destructor touches GL
    // at exit. LP_NUM_THREADS is set before the context exists because Mesa's software rasteriser
    // reads it at start-up, and the last argument 0 keeps a value already in the environment.
    static GLTestContext& context = *[] {
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(256, 256);
    }();
    return context;
}

namespace {

const std::string kBundle = BuildPaths::sourceDir() + "/bundle";

void installDevice()
{
    // Several benchmarks call this in whatever order they are selected, so a device that is
    // already present is kept. The fields are filled in before the device becomes the shared
    // instance.
    if (Device::instance() == nullptr) {
        auto* device = new NullDevice;
        device->gameId = "ZembleOrin";
        device->platform = "IPAD";
        Device::setInstance(device);
    }
}

// The characters of the sample English and Russian texts.
const std::string& sampleCharacters()
{
    // The set is collected once and then reused, so parsing both string tables is paid by the
    // first caller. One collector gathers the fixed ASCII and currency characters and then the
    // texts of both languages, while each language gets its own Localization.
    static const std::string text = [] {
        installDevice();
        CharsetRetriever collector;
        collector.addText(" 0123456789~!@#$%^&*()_+|\\/?><'-=.,:;`abcdefghijklmnopqrstuvwxyz"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ£¥€");
        for (const char* code : {"EN", "RU"}) {
            Localization localization(kBundle + "/localization", "EN");
            localization.setLanguage(code, &collector);
        }
        return collector.toString();
    }();
    return text;
}

// 600 characters: Latin, Greek and Cyrillic letters and symbols DejaVu Sans draws.
std::string largeSet()
{
    std::string text;
    int taken = 0;
    // Codes are taken in ascending order until 600 are collected: 94 from 0x21 to 0x7E, 431 from
    // 0xA1 to 0x24F, then 75 from 0x370, which makes 0x3BA the last one. The 0x500 bound only
    // matters if the count or the skipped ranges change.
    for (uint32_t code = 0x21; taken < 600 && code < 0x500; ++code) {
        // Leaves out the control codes and the no-break space between 0x7F and 0xA0, and the
        // phonetic letters, modifiers and combining marks between 0x250 and 0x36F.
        if ((code > 0x7E && code < 0xA1) || (code > 0x24F && code < 0x370))
            continue;
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else {
            // Two-byte UTF-8, enough because codes stay below 0x800. For 0x3B1 the lead byte is
            // 0xC0 | 0x0E = 0xCE and the second is 0x80 | 0x31 = 0xB1.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        ++taken;
    }
    return text;
}

GLTestContext& gl()
{
    return textBenchGl();
}

// Times a whole font life per iteration: construction, atlas build and destruction. The character
// set is made once outside the loop and shared by all iterations, so its cost is not measured; the
// reference held here is released only after the last font is gone.
void buildFont(benchmark::State& state, const std::string& characters, float glyphScale)
{
    if (!gl().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    uniMapper* set = new uniMapper(characters);
    state.counters["glyphs"] = set->size();
    for (auto _ : state) {
        ofTrueTypeFont font;
        // The character set and the glyph scale are given before loadFont, which builds the glyphs
        // from them.
        font.setCharset(set);
        font.setGlyphScale(glyphScale);
        font.loadFont(kBundle + "/fonts/DejaVuSans.ttf", 24, false);
        benchmark::DoNotOptimize(font.isLoaded());
        state.counters["kerning_pairs"] = static_cast<double>(font.getKerningPairCount());
    }
    set->release();
}

void BM_FontAtlasSampleSet(benchmark::State& state)
{
    // The benchmark argument, 1 or 2, is the glyph scale. The characters are evaluated before
    // buildFont starts its loop, so collecting them is not timed.
    buildFont(state, sampleCharacters(), static_cast<float>(state.range(0)));
}
BENCHMARK(BM_FontAtlasSampleSet)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FontAtlas600(benchmark::State& state)
{
    buildFont(state, largeSet(), static_cast<float>(state.range(0)));
}
BENCHMARK(BM_FontAtlas600)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_StringBoundingBox(benchmark::State& state)
{
    uniMapper* set = new uniMapper(sampleCharacters());
    ofTrueTypeFont font;
    font.setCharset(set);
    // Drops the creator's reference before the font is loaded, which relies on the font keeping
    // its own reference since setCharset.
    set->release();
    font.loadFont(kBundle + "/fonts/DejaVuSans.ttf", 24, false);
    // 64 characters of mixed Latin and Cyrillic text.
    const std::string text = "Fire and Water make Steam; Огонь и Вода дают Пар. Earth+Air=Dust";
    for (auto _ : state)
        benchmark::DoNotOptimize(font.getStringBoundingBox(text, false, 0, 0, 0));
    // Items are characters, not bytes: the 17 Cyrillic letters take two bytes each in UTF-8, so
    // text.size() would give 81 instead of 64.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 64);
}
BENCHMARK(BM_StringBoundingBox);

// The font step of a language: every font of the sample "fontconfig.xml".
void BM_ApplyLanguageFonts(benchmark::State& state)
{
    if (!gl().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    installDevice();
    // The data path root is shared by the whole process, so it is pointed at the bundle only for
    // this benchmark and set again at the end.
    ofSetDataPathRoot(kBundle + "/");
    uniMapper* set = new uniMapper(sampleCharacters());
    FontManager fonts;
    fonts.loadConfig(kBundle + "/resolution/1024x768/fontconfig.xml");
    for (auto _ : state) {
        fonts.applyLanguage("RU", set, {"small"});
        // Waits for GL to finish, so that texture work queued by this iteration is charged to it
        // and not to the next one.
        glFinish();
    }
    // The count is read while the fonts are still loaded; they are then unloaded before the set's
    // last local reference goes.
    state.counters["fonts"] = static_cast<double>(fonts.getFonts().size());
    fonts.unloadAll();
    set->release();
    ofSetDataPathRoot("");
}
BENCHMARK(BM_ApplyLanguageFonts)->Unit(benchmark::kMillisecond);

// Submitting 100 strings of 20 characters (Latin and Cyrillic) to GL.
void BM_DrawString100(benchmark::State& state)
{
    if (!gl().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    uniMapper* set = new uniMapper(sampleCharacters());
    ofTrueTypeFont font;
    font.setCharset(set);
    set->release();
    font.loadFont(kBundle + "/fonts/DejaVuSans.ttf", 24, false);
    const std::string texts[2] = {"Fire + Water = Steam", "Огонь и вода: пар!!!"};
    ofSetColor(255, 255, 255, 255);
    // The strings alternate between the two scripts and are spread over ten lines, y from 0 to
    // 180, which stays inside the 256-pixel surface.
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            font.drawString(texts[i % 2], 0.0f, static_cast<float>(i % 10) * 20.0f);
        // A flush hands the commands over without waiting for them to complete, since submission
        // is what is measured; glFinish would add the drawing time.
        glFlush();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100);
}
BENCHMARK(BM_DrawString100)->Unit(benchmark::kMicrosecond);

void BM_SetLanguageRussian(benchmark::State& state)
{
    installDevice();
    for (auto _ : state) {
        // A new Localization and a new collector are made in each iteration, so nothing loaded by
        // the previous one can shorten the work.
        Localization localization(kBundle + "/localization", "EN");
        CharsetRetriever collector;
        localization.setLanguage("RU", &collector);
        benchmark::DoNotOptimize(collector.size());
    }
}
BENCHMARK(BM_SetLanguageRussian)->Unit(benchmark::kMillisecond);

struct LoadedRussian {
    LoadedRussian()
    {
        // The localization member is already constructed when this body runs, because member
        // initialisers come first. The device is installed before the language is set.
        installDevice();
        localization.setLanguage("RU", nullptr);
        // The shared instance points into this object, so the object has to outlive every look-up;
        // russian() therefore keeps it in a static.
        Localization::setInstance(&localization);
    }
    Localization localization{kBundle + "/localization", "EN"};
};

LoadedRussian& russian()
{
    static LoadedRussian loaded;
    return loaded;
}

void BM_GetString(benchmark::State& state)
{
    Localization& localization = russian().localization;
    // The key is built once outside the loop, so creating the string does not add to the look-up
    // time.
    const std::string key = "Philosophers stone";
    for (auto _ : state)
        benchmark::DoNotOptimize(localization.getString(key));
}
BENCHMARK(BM_GetString);

void BM_GetPluralString(benchmark::State& state)
{
    // Called for its side effect: getPluralString is static and takes no localization, so the
    // Russian tables must have been made the shared instance first.
    russian();
    const std::string key = "ELEMENTS_OPENED";
    int count = 0;
    // The count runs through 0 to 29 to meet all Russian plural forms for whole numbers: 1 and 21
    // take one, 2 to 4 and 22 to 24 another, and the rest, including 11 to 14, the third.
    for (auto _ : state)
        benchmark::DoNotOptimize(Localization::getPluralString(key, count++ % 30));
}
BENCHMARK(BM_GetPluralString);

} // namespace
