// Movies: the 1136 x 640 H.264 movie of the fixtures (two seconds at 30
// pictures a second, with its AAC sound) decoded whole on one core, alone and
// with every picture uploaded and drawn full screen on Mesa's llvmpipe (its
// own worker threads off), against real time.
#include "support/BuildPaths.h"
#include "support/GLTestContext.h"

#include "graphics/ofGraphics.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/MovieDecoder.h"
#include "platform/host/PngImage.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <sched.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdlib>
#include <string>

namespace {

const std::string& benchMovie()
{
    static const std::string path = BuildPaths::fixturesDir() + "/movies/bench_1136x640.mp4";
    return path;
}

GLTestContext& movieGl()
{
    static GLTestContext& context = *[] {
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(1136, 640);
    }();
    return context;
}

// Keeps the calling thread on the processor it runs on while it lives.
class OneCore {
public:
    OneCore()
    {
        pinned_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
        if (!pinned_)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCore()
    {
        if (pinned_)
            sched_setaffinity(0, sizeof before_, &before_);
    }

private:
    cpu_set_t before_{};
    bool pinned_ = false;
};

// Decodes the whole movie into `picture`, calling `show` after each
// picture; the movie's length, or 0 when it cannot be played.
template <typename Show>
uint64_t playWhole(PngImage& picture, Show& show, size_t& pictures)
{
    MovieDecoder decoder;
    decoder.setSoundOutput(44100, 2);
    std::string reason;
    if (!decoder.open(benchMovie(), reason))
        return 0;
    const MovieDecoder::SoundSink sound = [](const int16_t* samples, size_t frames) {
        benchmark::DoNotOptimize(samples);
        benchmark::DoNotOptimize(frames);
    };
    for (;;) {
        uint64_t time = 0;
        switch (decoder.next(picture, time, sound, reason)) {
        case MovieDecoder::Step::Picture:
            ++pictures;
            show();
            break;
        case MovieDecoder::Step::End:
            return time;
        case MovieDecoder::Step::Failed:
            return 0;
        }
    }
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Plays the whole movie once an iteration on the calling thread, kept on one
// processor, calling `show` after each picture; the speed against real time,
// by the clock and by the thread's own processor time (which a machine busy
// with other work inflates less).
template <typename Show>
void playOnOneCore(benchmark::State& state, PngImage& picture, Show&& show)
{
    OneCore core;
    uint64_t length = 0;
    size_t pictures = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        length = playWhole(picture, show, pictures);
        cpuSeconds += threadSeconds() - cpuStart;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (length == 0) {
            state.SkipWithError("the bench movie cannot be played");
            return;
        }
    }
    const double played = static_cast<double>(length) / 1e6 * static_cast<double>(state.iterations());
    state.counters["times_real_time"] = seconds > 0 ? played / seconds : 0.0;
    state.counters["times_real_time_cpu"] = cpuSeconds > 0 ? played / cpuSeconds : 0.0;
    state.counters["pictures_per_s"] = seconds > 0 ? static_cast<double>(pictures) / seconds : 0.0;
}

void BM_MovieDecode1136x640(benchmark::State& state)
{
    PngImage picture;
    playOnOneCore(state, picture, [&picture] { benchmark::DoNotOptimize(picture.rgba.data()); });
}
BENCHMARK(BM_MovieDecode1136x640)->Unit(benchmark::kMillisecond);

// Each picture as the player shows it: its texture refreshed, drawn over the
// whole window (at its own size: pixel for pixel, over what is below), the
// GL work finished.
void BM_MovieDecodeAndDraw1136x640(benchmark::State& state)
{
    GLTestContext& gl = movieGl();
    if (!gl.ok()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    HostOverlay& overlay = HostOverlay::instance();
    PngImage picture;
    // The picture covers the window: as in the player, nothing is cleared
    // below it.
    gl.beginFrame();
    playOnOneCore(state, picture, [&] {
        overlay.refreshTexture(picture);
        overlay.drawFitted(picture, 0.0f, 0.0f, 1136.0f, 640.0f, true);
        glFinish();
    });
    overlay.forgetTexture(picture);
    overlay.releaseTextures();
    ofResetDrawingState();
}
BENCHMARK(BM_MovieDecodeAndDraw1136x640)->Unit(benchmark::kMillisecond);

} // namespace
