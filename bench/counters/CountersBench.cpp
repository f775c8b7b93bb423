// The per-frame and per-change costs of the counters: a full radial bar drawn
// through the GL vertex buffer on a headless context and through a buffer that
// only counts, a progress bar's value change (both parts cut again), and a
// badge count change that keeps its picture. A steady radial frame should
// allocate nothing.
#include "../AllocationCounter.h"
#include "../BenchPictures.h"

#include "application/Application.h"
#include "graphics/OGLVertexBuffer.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "support/GLTestContext.h"
#include "support/NullDevice.h"
#include "support/SizedImage.h"
#include "ui/Badge.h"
#include "ui/JImage.h"
#include "ui/ProgressBarWidget.h"
#include "ui/RadialProgressBarWidget.h"
#include "graphics/ScreenScaler.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Counts the triangles and draws nothing.
class CountingBuffer : public VertexBuffer {
public:
    // Handing a vertex to DoNotOptimize keeps the compiler from dropping the work that computed
    // the triangle, which nothing else here reads.
    void addTriangle(const BatchTriangle& triangle) override
    {
        benchmark::DoNotOptimize(triangle.vertices[2].x);
        ++triangles;
    }
    void addQuad(const BatchQuad&) override {}
    void flush() override { ++flushes; }
    long triangles = 0;
    long flushes = 0;
};

// Hands out the GL buffer or the counting one.
class BufferDevice : public NullDevice {
public:
    explicit BufferDevice(bool gl) : gl_(gl) {}
    // The pointer to the counting buffer is kept so that a benchmark can read its totals after
    // drawing. It stays null for a GL device, and a later call replaces it with the newest buffer.
    VertexBuffer* createVertexBuffer(unsigned capacity) override
    {
        if (gl_)
            return new OGLVertexBuffer(capacity);
        counting = new CountingBuffer;
        return counting;
    }
    CountingBuffer* counting = nullptr;

private:
    bool gl_;
};

GLTestContext& countersGl()
{
    // The context is allocated once and never deleted, so no static destructor tears GL down at
    // exit.
    static GLTestContext& context = *[] {
        // Zero threads make Mesa's software rasterizer draw on the calling thread, which steadies
        // the timings. The variable must be set before the context is created, and the last
        // argument leaves a value already in the environment alone.
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(256, 256);
    }();
    return context;
}

// Holds what one radial bar needs for drawing. The device is installed before the picture and the
// widget are made, and it belongs to Device afterwards, so the member is only a borrowed pointer,
// good until the destructor clears the instance.
struct RadialScene {
    explicit RadialScene(bool gl)
    {
        device = new BufferDevice(gl);
        Device::setInstance(device);
        ScreenScaler::instance().setPixelScale(1.0f);
        // Drawing through GL takes a real picture, while the counting buffer draws nothing and
        // needs only an image with a size.
        picture = gl ? benchPicture(1, "disc.png") : std::make_unique<SizedImage>(64, 64);
        radial = std::make_unique<RadialProgressBarWidget>();
        radial->setFrame(ofRectangle(0, 0, 200, 200));
        radial->setImage(picture.get());
        radial->setValue(1.0);
    }
    ~RadialScene()
    {
        // The widget goes first, while the device and the picture it was given still exist. The
        // picture is released last, with the members.
        radial.reset();
        Device::setInstance(nullptr);
    }
    BufferDevice* device = nullptr;
    std::unique_ptr<ScalingImage> picture;
    std::unique_ptr<RadialProgressBarWidget> radial;
};

void BM_RadialFullFrameRecorded(benchmark::State& state)
{
    RadialScene scene(false);
    // One frame is drawn before the allocation count is read, so that first-time allocations do
    // not show up in the steady figure.
    scene.radial->render();
    uint64_t before = benchAllocations.load();
    for (auto _ : state)
        scene.radial->render();
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchAllocations.load() - before) / static_cast<double>(state.iterations());
    // The buffer also counted the warm-up frame, hence the added one: 99 iterations mean 100
    // frames drawn.
    state.counters["triangles_per_frame"] =
        static_cast<double>(scene.device->counting->triangles) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_RadialFullFrameRecorded)->Unit(benchmark::kMicrosecond);

void BM_RadialFullFrameGL(benchmark::State& state)
{
    // The context must exist before the scene, whose picture and vertex buffer use GL. Without a
    // working context the benchmark is skipped with the context's own error.
    GLTestContext& gl = countersGl();
    if (!gl.ok()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    RadialScene scene(true);
    gl.beginFrame();
    scene.radial->render();
    // Waiting here finishes the warm-up drawing, so that none of it spills into the first timed
    // pass.
    glFinish();
    uint64_t allocations = 0;
    for (auto _ : state) {
        // The count is taken around render alone, so allocations made by glFinish or beginFrame
        // are left out.
        uint64_t before = benchAllocations.load();
        scene.radial->render();
        allocations += benchAllocations.load() - before;
        // Completing the drawing and starting the next frame happen off the clock. The time is
        // therefore that of render issuing its work, without the wait for the pixels.
        state.PauseTiming();
        glFinish();
        gl.beginFrame();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    glFinish();
}
BENCHMARK(BM_RadialFullFrameGL)->Unit(benchmark::kMicrosecond);

void BM_ProgressBarValueChange(benchmark::State& state)
{
    SizedImage picture(200, 20);
    ProgressBarWidget bar;
    bar.setFrame(ofRectangle(0, 0, 200, 20));
    // Both parts share one picture, which is declared before the bar and so outlives it. They are
    // added before willAppear is called.
    for (const char* name : {"bkg", "bar"}) {
        auto* part = new JImage(name);
        part->setImage(&picture);
        part->setFrame(ofRectangle(0, 0, 200, 20));
        part->setOwnedByParent(true);
        bar.addChild(part, 100, false);
    }
    bar.set("dir", "W");
    bar.willAppear();
    double value = 0.25;
    for (auto _ : state) {
        bar.setValue(value);
        // The value swaps between 0.25 and 0.75, so no call repeats the value already set. Both
        // are exact in binary, so no rounding builds up.
        value = 1.0 - value;
    }
    bar.willDisappear();
}
BENCHMARK(BM_ProgressBarValueChange)->Unit(benchmark::kMicrosecond);

void BM_BadgeCountKeepsPicture(benchmark::State& state)
{
    Application application;
    Application::setInstance(&application);
    for (const char* name : {"b1.png", "b2.png", "b3.png"})
        application.getImageManager()->addImage(name, std::make_unique<SizedImage>(24, 24));
    TiXmlDocument document;
    document.Parse("<Badge><File>b1.png</File><File>b2.png</File><File>b3.png</File></Badge>");
    {
        // The inner block destroys the badge while the application instance and its images are
        // still there. Only then is the instance cleared, before the local Application goes out of
        // scope.
        Badge badge;
        badge.loadFromXml("bench.xml", document.RootElement());
        badge.setCounter(3);
        int count = 4;
        for (auto _ : state) {
            badge.setCounter(count);
            // The count swaps between 4 and 7, both above the three pictures, so the number
            // changes in each pass while the picture can stay as it is. The counter after the loop
            // reports the index shown.
            count = count == 4 ? 7 : 4;
        }
        state.counters["shown"] = badge.getShownIndex();
    }
    Application::setInstance(nullptr);
}
BENCHMARK(BM_BadgeCountKeepsPicture);

} // namespace
