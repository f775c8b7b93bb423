// Skeleton widgets: update plus draw of 10 skeletons of 20 bones each per
// frame (with the allocations of a steady frame), and loading the sample
// atlas and skeleton file.
#include "../AllocationCounter.h"
#include "support/BuildPaths.h"

#include "Spine/SkeletonWidget.h"
#include "Spine/runtime/Atlas.h"
#include "Spine/runtime/SkeletonData.h"
#include "Spine/runtime/SkeletonJson.h"
#include "application/Application.h"
#include "core/Device.h"
#include "graphics/OGLVertexBuffer.h"
#include "resources/ImageManager.h"
#include "support/GLTestContext.h"
#include "support/NullDevice.h"
#include "graphics/ScreenScaler.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <GLES/gl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kBundle = BuildPaths::sourceDir() + "/bundle";

// Hands out real OpenGL vertex buffers, so that the widgets' draw calls reach the GL context.
// Environment therefore creates the context before it installs this device.
class BenchDevice : public NullDevice {
public:
    VertexBuffer* createVertexBuffer(unsigned capacity) override { return new OGLVertexBuffer(capacity); }
};

// A chain of 20 bones, each with a slot of one of the sample regions, all
// turning in a looping animation.
std::string chainSkeleton()
{
    // Slot i takes region i % 3, so body and arm come up seven times each and glow six times. The
    // glow slots (2, 5, 8, 11, 14, 17) are additive and lie between normal ones in the slot order.
    const char* regions[3] = {"body", "arm", "glow"};
    std::string bones = R"([{"name":"b0"})";
    std::string slots = "[";
    std::string skin = "{";
    std::string timelines = "{";
    for (int i = 0; i < 20; ++i) {
        std::string name = "b" + std::to_string(i);
        // b0 is the root and has no parent; each later bone hangs on the one before, 8 along and
        // turned by 5 degrees. The turns add up along the chain, so b19 stands at 19 * 5 = 95
        // degrees before the animation moves it.
        if (i > 0)
            bones += R"(,{"name":")" + name + R"(","parent":"b)" + std::to_string(i - 1) + R"(","x":8,"rotation":5})";
        const char* region = regions[i % 3];
        std::string comma = i > 0 ? "," : "";
        slots += comma + R"({"name":"s)" + std::to_string(i) + R"(","bone":")" + name + R"(","attachment":")" +
                 region + R"(")" + (i % 3 == 2 ? R"(,"blend":"additive")" : "") + "}";
        skin += comma + R"("s)" + std::to_string(i) + R"(":{")" + region + R"(":{"width":12,"height":12}})";
        // Each bone swings from 0 to 20 degrees and back within one second. The first half follows
        // a Bezier curve, and equal first and last angles let the loop close without a jump.
        timelines += comma + R"(")" + name +
                     R"(":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":20,"curve":[0.25,0,0.75,1]},{"time":1,"angle":0}]})";
    }
    // The pieces were left open above; the closing braces here must match them, the last four
    // ending the timelines, sway, animations and the document.
    return R"({"bones":)" + bones + R"(],"slots":)" + slots + R"(],"skins":{"default":)" + skin +
           R"(}},"animations":{"sway":{"bones":)" + timelines + "}}}}";
}

struct Environment {
    GLTestContext* gl = nullptr;
    Application* application = nullptr;
    std::string root;

    Environment()
    {
        // Zero makes Mesa's software rasterizer draw on the calling thread. It has to be set
        // before the context is created, and a value already in the environment wins.
        setenv("LP_NUM_THREADS", "0", 0);
        gl = new GLTestContext(256, 256);
        Device::setInstance(new BenchDevice);
        root = (std::filesystem::temp_directory_path() / "zemble_skeleton_bench").string();
        // The folder has a fixed name, and creating the link would throw if one were left from an
        // earlier run. remove_all deletes a link itself without following it, so the bundle stays
        // whole.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/data");
        std::filesystem::create_directory_symlink(kBundle + "/resolution", root + "/resolution");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a widget loads it.
        std::ofstream(root + "/data/chain.json") << chainSkeleton();
        application = new Application();
        Application::setInstance(application);
        application->setDataRoot(root);
        application->getImageManager()->setResolution(0, ImageResolution{"1024x768", 1.0f});
        ScreenScaler::instance().setDesignSize(256, 256);
        ScreenScaler::instance().setPixelScale(1.0f);
    }
};

Environment& env()
{
    // Never deleted, so the GL context and the application are not torn down during exit.
    static Environment* environment = new Environment();
    return *environment;
}

// Joins the sample atlas with the generated chain and starts "sway" in a loop, so that the bones
// keep moving in every measured frame. env() must have run before, since it writes
// data/chain.json.
std::unique_ptr<SkeletonWidget> chainWidget()
{
    TiXmlDocument document;
    document.Parse(R"(<SkeletonWidget atlas="skeletons/hero.atlas" data="data/chain.json">)"
                   R"(<Scenario>[{"id":"play","ani":"sway","loop":true}]</Scenario></SkeletonWidget>)");
    auto widget = std::make_unique<SkeletonWidget>();
    widget->loadFromXml("bench.xml", document.RootElement());
    widget->willAppear();
    return widget;
}

void BM_SkeletonFrame(benchmark::State& state)
{
    if (!env().gl->ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<std::unique_ptr<SkeletonWidget>> widgets;
    for (int i = 0; i < 10; ++i)
        widgets.push_back(chainWidget());
    // One widget stands for all ten, as they load the same two files.
    if (!widgets.front()->isLoaded()) {
        state.SkipWithError("skeleton did not load");
        return;
    }
    env().gl->beginFrame();
    // One frame first, so every buffer has its size.
    for (auto& widget : widgets) {
        widget->update(JTime::fromSeconds(1.0 / 60));
        widget->draw();
    }
    // Taken after the warm-up frame; the difference covers everything in the loop, drawing and
    // glFinish included.
    const uint64_t before = benchAllocations.load();
    int64_t measured = 0;
    for (auto _ : state) {
        for (auto& widget : widgets) {
            widget->update(JTime::fromSeconds(1.0 / 60));
            widget->draw();
        }
        // Waits until GL has finished drawing, so the time covers the rendering and not just the
        // queueing of commands.
        glFinish();
        ++measured;
    }
    state.counters["allocs/frame"] =
        measured > 0 ? static_cast<double>(benchAllocations.load() - before) / static_cast<double>(measured) : 0.0;
    for (auto& widget : widgets) {
        widget->willDisappear();
        widget->didDisappear();
    }
}
BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadSampleSkeleton(benchmark::State& state)
{
    // Called only to have the device installed; the GL context is not checked, as this benchmark
    // draws nothing.
    env();
    const std::string atlasPath = kBundle + "/resolution/1024x768/skeletons/hero.atlas";
    const std::string dataPath = kBundle + "/data/skeletons/hero.json";
    for (auto _ : state) {
        // The reader works with a bare pointer to the atlas, so the atlas is declared first and
        // destroyed last. Freeing all three is part of each timed pass.
        auto atlas = skel::Atlas::readFile(atlasPath);
        skel::SkeletonJson reader(atlas.get());
        auto data = reader.readSkeletonDataFile(dataPath);
        benchmark::DoNotOptimize(data.get());
    }
}
BENCHMARK(BM_LoadSampleSkeleton)->Unit(benchmark::kMicrosecond);

} // namespace
