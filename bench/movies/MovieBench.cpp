// Movies: the 1136 x 640 H.264 movie of the fixtures (two seconds at 30
// pictures a second, with its AAC sound) decoded whole on one core, alone and
// with every picture uploaded and drawn full screen on Mesa's llvmpipe (its
// own worker threads off), against real time; and a file whose index declares
// far more than it holds refused, against one a movie opens.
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
#include <utility>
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
uint64_t playWhole(MovieReader::Picture& picture, Show& show, size_t& pictures)
{
    MovieDecoder decoder;
    decoder.setSoundOutput(44100, 2);
    std::string reason;
    if (!decoder.open(benchMovie(), reason))
        return 0;
    const MovieReader::SoundSink sound = [](const int16_t* samples, size_t frames, uint64_t timeMicros) {
        benchmark::DoNotOptimize(samples);
        benchmark::DoNotOptimize(frames);
        benchmark::DoNotOptimize(timeMicros);
    };
    for (;;) {
        uint64_t time = 0;
        switch (decoder.next(picture, time, sound, reason)) {
        case MovieReader::Step::Picture:
            ++pictures;
            show();
            break;
        case MovieReader::Step::End:
            return time;
        case MovieReader::Step::Failed:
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
void playOnOneCore(benchmark::State& state, MovieReader::Picture& picture, Show&& show)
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
    MovieReader::Picture picture;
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
    MovieReader::Picture picture;
    PngImage shown;
    // The picture covers the window: as in the player, nothing is cleared
    // below it. Its buffer goes to the picture on show, as the player's do.
    gl.beginFrame();
    playOnOneCore(state, picture, [&] {
        std::swap(shown.rgba, picture.rgba);
        shown.width = picture.width;
        shown.height = picture.height;
        overlay.refreshTexture(shown);
        overlay.drawFitted(shown, 0.0f, 0.0f, 1136.0f, 640.0f, true);
        glFinish();
    });
    overlay.forgetTexture(shown);
    overlay.releaseTextures();
    ofResetDrawingState();
}
BENCHMARK(BM_MovieDecodeAndDraw1136x640)->Unit(benchmark::kMillisecond);

// Opening a file as the movie's worker does, to the refusal or to the first
// picture: the generator's files whose index declares millions of pictures
// or tracks of 8192 x 8192 pictures, and the bench movie itself. The process
// time of the opening thread is the figure.
void openOnce(benchmark::State& state, const std::string& file, bool playable)
{
    const std::string path = BuildPaths::fixturesDir() + "/movies/" + file;
    for (auto _ : state) {
        MovieDecoder decoder;
        decoder.setSoundOutput(44100, 2);
        std::string reason;
        bool opened = decoder.open(path, reason);
        if (opened) {
            MovieReader::Picture picture;
            uint64_t time = 0;
            opened = decoder.next(picture, time, nullptr, reason) == MovieReader::Step::Picture;
        }
        if (opened != playable) {
            state.SkipWithError(("unexpected: " + reason).c_str());
            return;
        }
    }
}

void BM_MovieRefuseManyPictures(benchmark::State& state)
{
    openOnce(state, "many_pictures.mp4", false);
}
BENCHMARK(BM_MovieRefuseManyPictures)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_MovieRefuseLargeStreams(benchmark::State& state)
{
    openOnce(state, "large_streams.mp4", false);
}
BENCHMARK(BM_MovieRefuseLargeStreams)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_MovieOpenToFirstPicture1136x640(benchmark::State& state)
{
    openOnce(state, "bench_1136x640.mp4", true);
}
BENCHMARK(BM_MovieOpenToFirstPicture1136x640)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
