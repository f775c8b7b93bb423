// Frame animations per frame: 1,000 "Animation" widgets of four frames updated
// once per iteration, and 500 shown animation controllers, each an endless
// repeat of a chain (scale, rotate, colour, wait) on its own widget. Steady
// updates should allocate nothing: both report the allocations of one update
// after the first.
#include "../AllocationCounter.h"

#include "animation/EffectorClasses.h"
#include "application/Application.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingImage.h"
#include "resources/ImageManager.h"
#include "ui/AnimatedImage.h"
#include "ui/WidgetClasses.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>

#include <tinyxml.h>

namespace {

// A picture with a size and no pixels.
class FramePicture : public ScalingImage {
public:
    float getWidth() override { return 32.0f; }
    float getHeight() override { return 32.0f; }
    void reload() override {}
};

// A root of widgets loaded from one XML text, shown, with the application's
// image cache holding the four frame pictures "f0.png" … "f3.png".
struct Shown {
    explicit Shown(const std::string& xml)
    {
        Application::setInstance(&application);
        registerWidgetClasses();
        registerEffectorClasses();
        for (int i = 0; i < 4; ++i)
            application.getImageManager()->addImage("f" + std::to_string(i) + ".png", std::make_unique<FramePicture>());
        TiXmlDocument document;
        xmlParseDocument(document, xml, "bench");
        root.loadFromXml("bench.xml", document.RootElement());
        root.willAppear();
        root.didAppear();
    }
    ~Shown()
    {
        root.willDisappear();
        root.didDisappear();
        root.removeAllChildren();
        Application::setInstance(nullptr);
    }
    // One update to settle, then the allocations of the next one.
    uint64_t steadyAllocations(JTime frame)
    {
        root.update(frame);
        uint64_t before = benchAllocations.load();
        root.update(frame);
        return benchAllocations.load() - before;
    }

    Application application;
    Widget root{"root"};
};

std::string repeated(int count, const std::string& element)
{
    std::string out = "<Widget>";
    for (int i = 0; i < count; ++i)
        out += element;
    return out + "</Widget>";
}

void BM_AnimatedImageUpdate(benchmark::State& state)
{
    Shown shown(repeated(1000, R"(<Animation width="32" height="32" fps="30"><Frame image="f0.png"/>)"
                               R"(<Frame image="f1.png"/><Frame image="f2.png"/><Frame image="f3.png"/></Animation>)"));
    const JTime frame = JTime::fromMilliseconds(16.0);
    uint64_t steady = shown.steadyAllocations(frame);
    for (auto _ : state)
        shown.root.update(frame);
    state.counters["allocations_per_update"] = static_cast<double>(steady);
    state.counters["widgets"] = static_cast<double>(shown.root.getChildren().size());
}
BENCHMARK(BM_AnimatedImageUpdate)->Unit(benchmark::kMicrosecond);

void BM_ActionTreeUpdate(benchmark::State& state)
{
    Shown shown(repeated(500, R"(<RectWidget width="32" height="32"><AnimController><ActionRepeat><ActionChain>)"
                              R"(<EfxScaleXY duration="0.3" from_x="1" from_y="1" to_x="1.2" to_y="1.2"/>)"
                              R"(<EfxRotate duration="0.2" from="0" to="10"/>)"
                              R"(<EfxColor duration="0.2" from="FFFFFFFF" to="FF8080FF"/>)"
                              R"(<EfxWait duration="0.1"/></ActionChain></ActionRepeat></AnimController></RectWidget>)"));
    const JTime frame = JTime::fromMilliseconds(16.0);
    uint64_t steady = shown.steadyAllocations(frame);
    for (auto _ : state)
        shown.root.update(frame);
    state.counters["allocations_per_update"] = static_cast<double>(steady);
    state.counters["controllers"] = static_cast<double>(shown.root.getChildren().size());
}
BENCHMARK(BM_ActionTreeUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
