// Particles per frame: one effect of about 1,000 live sprites of one image in
// steady state (as many born as die each frame), updated and drawn through the
// shared batched back end with glFinish per frame; the same through the
// immediate back end, and the update alone. Then a cached load (a clone)
// against a cold parse, and 500 scene nodes with two effectors each, updated
// and drawn. Steady frames should allocate nothing.
#include "../AllocationCounter.h"
#include "support/BuildPaths.h"

#include "application/Application.h"
#include "core/Device.h"
#include "graphics/ParticleBatchedAPI.h"
#include "graphics/ParticleEffect.h"
#include "graphics/ParticleEffectLoader.h"
#include "graphics/ParticleOFAPI.h"
#include "graphics/ScreenScaler.h"
#include "graphics/graphic/RenderedImage.h"
#include "graphics/graphic/RotateEffector.h"
#include "graphics/graphic/ScaleEffector.h"
#include "graphics/graphic/SinExpand.h"
#include "graphics/ofGraphics.h"
#include "math/ofMath.h"
#include "resources/ImageManager.h"
#include "support/GLTestContext.h"
#include "support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measures particle effects and animated scene nodes in one environment, which env() builds on
// first use and keeps until the process ends. The environment writes a small effect file;
// steadyEffect loads it through a given back end and runs it until its population is level. From
// there frames() times update and draw together, while the update-only benchmark times the first
// half alone. The load benchmark reuses the same file, and the node benchmark takes only the GL
// context and the image manager.
const std::string kBundle = BuildPaths::sourceDir() + "/bundle";
// Effects are stepped in hundredths of a second, so a 60 Hz frame is about 1.67. The scene nodes
// further down take seconds instead.
constexpr float kFrameHundredths = 100.0f / 60.0f;

// Loads pictures the way the platform does.
class BenchDevice : public NullDevice {
public:
    int loadImage(const std::string& path, unsigned keepPixels, ofImage* image) override
    {
        // The flag is inverted on its way through: keepPixels of 0 passes true. A null image is
        // answered without reading the file.
        return image != nullptr ? image->loadImage(path, keepPixels == 0) : OF_IMAGE_NOT_LOADED;
    }
};

// A GL context, the bundle's 1× pictures at pixel scale 1, and an effect file.
struct Environment {
    GLTestContext* gl = nullptr;
    Application* application = nullptr;
    std::string effectPath;

    Environment()
    {
        // Has to come before the context is created, because llvmpipe reads the variable when it
        // starts. The final 0 keeps a value that is already set in the environment.
        setenv("LP_NUM_THREADS", "0", 0);
        gl = new GLTestContext(256, 256);
        Device::setInstance(new BenchDevice);
        application = new Application();
        Application::setInstance(application);
        application->setDataRoot(kBundle);
        application->getImageManager()->setResolution(0, ImageResolution{"1024x768", 1.0f});
        // The design size equals the context's 256 x 256, and with a pixel scale of 1 a design
        // unit is one pixel.
        ScreenScaler::instance().setDesignSize(256, 256);
        ScreenScaler::instance().setPixelScale(1.0f);
        // Life 1 s and 17 born each 1/60 s frame: about 1,000 alive.
        effectPath = (std::filesystem::temp_directory_path() / "zemble_particle_bench.ps").string();
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before anything loads it. With 17 births a frame and 60 frames of
        // life, 1,020 particles are alive, which stays under the maximum of 1,100.
        std::ofstream(effectPath)
            << "<Effect><ParticleEmitter>"
               "<GeneralSettings maxParticles=\"1100\" timeForGenerate=\"0\" numGenerateParticle=\"17\" "
               "minLifeTime=\"1\" maxLifeTime=\"1\"/>"
               "<VisualParams partType=\"1\" posX=\"128\" posY=\"128\" startSize0=\"6\" startSize1=\"12\" endSize=\"3\" "
               "quadRespSizeX=\"200\" quadRespSizeY=\"40\" spriteName=\"data/particles/gfx_spot_01.png\" "
               "blendType=\"0\" color1R=\"1\" color1G=\"0.8\" color1B=\"0.4\" color1A=\"1\" color2R=\"1\" "
               "color2G=\"0.5\" color2B=\"0.2\" color2A=\"1\" dtColor=\"0.5\" dtAlpha=\"0.5\"/>"
               "<MovingAandDynamic startAngleMove0=\"1.2\" startAngleMove1=\"0.7\" startSpeed0=\"20\" "
               "startSpeed1=\"30\" posType=\"1\" speedRotation=\"1\"/>"
               "<GravityAndPhisic gravityForce=\"1\" windDirX=\"1\" windForce=\"3\"/>"
               "</ParticleEmitter></Effect>";
        // A fixed seed starts the random sequence at the same point in every run of the program.
        ofSeedRandom(1);
    }
};

Environment& env()
{
    // Held through a pointer that is not deleted, so the context and the application are not torn
    // down among the other statics at exit.
    static Environment* environment = new Environment();
    return *environment;
}

// Runs the effect to its steady state: as many born as die.
std::unique_ptr<ParticleEffect> steadyEffect(ParticleSystemAPI& api)
{
    // A failed load gives null, which skips the loop and is returned for the caller to check. The
    // 120 updates are two seconds, twice a particle's life, so the first particles born are long
    // dead by the end.
    std::unique_ptr<ParticleEffect> effect = ParticleEffectLoader::load(env().effectPath, api);
    for (int i = 0; i < 120 && effect; ++i)
        effect->update(kFrameHundredths);
    return effect;
}

// A null api selects the shared batched back end; otherwise the caller's own is used and must
// outlive the call.
void frames(benchmark::State& state, ParticleSystemAPI* api)
{
    if (!env().gl->ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Acquired even when the caller brings a back end, so each return from here on has to release
    // it once.
    ParticleBatchedAPI* shared = ParticleBatchedAPI::acquireShared();
    ParticleSystemAPI& backEnd = api != nullptr ? *api : *shared;
    std::unique_ptr<ParticleEffect> effect = steadyEffect(backEnd);
    if (!effect) {
        state.SkipWithError("effect did not load");
        ParticleBatchedAPI::releaseShared();
        return;
    }
    env().gl->beginFrame();
    // One frame first, so buffers and batches have their sizes.
    effect->update(kFrameHundredths);
    effect->draw(backEnd, true);
    int64_t particles = 0;
    // Read after the extra frame above, so the growth of buffers to their working size is not
    // counted.
    const uint64_t before = benchAllocations.load();
    int64_t measured = 0;
    for (auto _ : state) {
        effect->update(kFrameHundredths);
        effect->draw(backEnd, true);
        // Waits until the drawing is done, so an iteration includes the rendering itself and not
        // just the queuing of commands.
        glFinish();
        particles += effect->getLiveCount();
        ++measured;
    }
    state.counters["allocs/frame"] =
        measured > 0 ? static_cast<double>(benchAllocations.load() - before) / static_cast<double>(measured) : 0.0;
    state.counters["alive"] = measured > 0 ? static_cast<double>(particles) / static_cast<double>(measured) : 0.0;
    state.SetItemsProcessed(particles);
    // The effect was loaded for this back end, so it is destroyed before the back end is released.
    effect.reset();
    ParticleBatchedAPI::releaseShared();
}

void BM_ParticleFrameBatched(benchmark::State& state)
{
    frames(state, nullptr);
}
BENCHMARK(BM_ParticleFrameBatched)->Unit(benchmark::kMicrosecond);

void BM_ParticleFrameImmediate(benchmark::State& state)
{
    ParticleOFAPI api;
    frames(state, &api);
}
BENCHMARK(BM_ParticleFrameImmediate)->Unit(benchmark::kMicrosecond);

void BM_ParticleUpdateOnly(benchmark::State& state)
{
    ParticleOFAPI api;
    // Calls env() on the way, so the environment exists even if this is the first benchmark to
    // run.
    std::unique_ptr<ParticleEffect> effect = steadyEffect(api);
    if (!effect) {
        state.SkipWithError("effect did not load");
        return;
    }
    int64_t particles = 0;
    const uint64_t before = benchAllocations.load();
    int64_t measured = 0;
    for (auto _ : state) {
        effect->update(kFrameHundredths);
        particles += effect->getLiveCount();
        ++measured;
    }
    state.counters["allocs/frame"] =
        measured > 0 ? static_cast<double>(benchAllocations.load() - before) / static_cast<double>(measured) : 0.0;
    state.SetItemsProcessed(particles);
}
BENCHMARK(BM_ParticleUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_ParticleLoad(benchmark::State& state)
{
    const bool cold = state.range(0) != 0;
    ParticleOFAPI api;
    // Builds the environment ahead of the loop; otherwise the first timed load could include
    // creating the GL context.
    env();
    for (auto _ : state) {
        // The clearing is timed too, so the cold figure includes it. In the cached case only the
        // first load can be a parse, and the later ones find its result.
        if (cold)
            ParticleEffectLoader::clearCache();
        std::unique_ptr<ParticleEffect> effect = ParticleEffectLoader::load(env().effectPath, api);
        benchmark::DoNotOptimize(effect.get());
    }
    state.SetLabel(cold ? "cold parse" : "cached clone");
    // Leaves no cached effect behind for the next benchmark.
    ParticleEffectLoader::clearCache();
}
BENCHMARK(BM_ParticleLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SceneNodes(benchmark::State& state)
{
    if (!env().gl->ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    ImageManager& cache = *env().application->getImageManager();
    // Fetched once and shared by all 500 nodes, which is why a single release at the end matches
    // it.
    ScalingImage* picture = cache.getImage("particles/spark_star.png");
    std::vector<std::unique_ptr<graphic::RenderedImage>> nodes;
    for (int i = 0; i < 500; ++i) {
        auto node = std::make_unique<graphic::RenderedImage>(picture);
        // Lays the nodes out in 25 columns and 20 rows: the last, i = 499, falls in column 24 and
        // row 19, at (240, 228), still inside the 256 x 256 window.
        node->setPosition(ofPoint(static_cast<float>(i % 25) * 10.0f, static_cast<float>(i / 25) * 12.0f));
        node->addEffector(new graphic::RotateEffector(0, 2, true, 0, 6));
        node->addEffector(new graphic::ScaleEffector(0, 1, true, 0.5f, 1.5f, 0, 2,
                                                     new graphic::modifiers::SinExpand()));
        nodes.push_back(std::move(node));
    }
    env().gl->beginFrame();
    for (auto _ : state) {
        // All nodes are updated before the first is drawn, so each pass runs over the whole set.
        for (auto& node : nodes)
            node->update(1.0f / 60.0f);
        for (auto& node : nodes)
            node->draw();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * 500);
    // The nodes were built on the picture, so they go before it is released.
    nodes.clear();
    if (picture != nullptr)
        cache.releaseImage("particles/spark_star.png");
}
BENCHMARK(BM_SceneNodes)->Unit(benchmark::kMicrosecond);

} // namespace
