#include "core/CharsetRetriever.h"
#include "core/Device.h"
#include "graphics/ofTrueTypeFont.h"
#include "graphics/uniMapper.h"
#include "resources/Localization.h"

#include "../../tests/support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const std::string kBundle = std::string(ZEMBLE_SOURCE_DIR) + "/bundle";

void installDevice()
{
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
    for (uint32_t code = 0x21; taken < 600 && code < 0x500; ++code) {
        if ((code > 0x7E && code < 0xA1) || (code > 0x24F && code < 0x370))
            continue;
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        ++taken;
    }
    return text;
}

void buildFont(benchmark::State& state, const std::string& characters, float glyphScale)
{
    uniMapper* set = new uniMapper(characters);
    state.counters["glyphs"] = set->size();
    for (auto _ : state) {
        ofTrueTypeFont font;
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
    set->release();
    font.loadFont(kBundle + "/fonts/DejaVuSans.ttf", 24, false);
    // 64 characters of mixed Latin and Cyrillic text.
    const std::string text = "Fire and Water make Steam; Огонь и Вода дают Пар. Earth+Air=Dust";
    for (auto _ : state)
        benchmark::DoNotOptimize(font.getStringBoundingBox(text, false, 0, 0, 0));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 64);
}
BENCHMARK(BM_StringBoundingBox);

void BM_SetLanguageRussian(benchmark::State& state)
{
    installDevice();
    for (auto _ : state) {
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
        installDevice();
        localization.setLanguage("RU", nullptr);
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
    const std::string key = "Philosophers stone";
    for (auto _ : state)
        benchmark::DoNotOptimize(localization.getString(key));
}
BENCHMARK(BM_GetString);

void BM_GetPluralString(benchmark::State& state)
{
    russian();
    const std::string key = "ELEMENTS_OPENED";
    int count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Localization::getPluralString(key, count++ % 30));
}
BENCHMARK(BM_GetPluralString);

} // namespace
