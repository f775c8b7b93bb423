// Sound library and mixer costs, on SDL's dummy audio driver (which mixes in
// real time like a sound card): a play of a preloaded effect, the time until a
// lazily loaded effect is heard, and the decode of a ten-second music track.
#include "platform/audio/SoundManager.h"
#include "platform/host/HostAudio.h"
#include "platform/host/HostAudioClip.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/IOSSoundFactory.h"

// The test device (files by full path) serves the benchmark too.
#include "../../tests/support/NullDevice.cpp"
#include "support/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

const std::string kBundle = BuildPaths::sourceDir() + "/bundle/sounds/";

bool openAudio()
{
    static bool opened = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Device::setInstance(new NullDevice);
        SoundFactory::setInstance(new IOSSoundFactory);
        std::string error;
        return HostAudio::open(&error);
    }();
    return opened;
}

void BM_PlayPreloadedEffect(benchmark::State& state)
{
    if (!openAudio()) {
        state.SkipWithError("no audio device");
        return;
    }
    SoundManager library;
    library.load(kBundle + "sounds.xml");
    int calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(library.playSound("click", false));
        if (++calls % 16 == 0) {
            state.PauseTiming();  // give the channels back, as the frames would
            library.stopAll();
            MainThreadQueue::instance().drain();
            state.ResumeTiming();
        }
    }
    library.stopAll();
    MainThreadQueue::instance().drain();
}
BENCHMARK(BM_PlayPreloadedEffect)->Unit(benchmark::kMicrosecond);

// From the first play of an effect that is not preloaded until its channel plays.
void BM_FirstPlayLatencyOfALazyEffect(benchmark::State& state)
{
    if (!openAudio()) {
        state.SkipWithError("no audio device");
        return;
    }
    SoundManager library;
    library.load(kBundle + "sounds.xml");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        library.playSound("hint", false);
        while (HostAudio::playingChannels(false) == 0)
            std::this_thread::yield();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        library.stopAll();  // also frees the lazy sound, so the next play loads again
        MainThreadQueue::instance().drain();
    }
}
BENCHMARK(BM_FirstPlayLatencyOfALazyEffect)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DecodeTenSecondTrack(benchmark::State& state)
{
    if (!openAudio()) {
        state.SkipWithError("no audio device");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        auto clip = HostAudioClip::load(kBundle + "m_menu.ogg", &error);
        if (!clip) {
            state.SkipWithError(error.c_str());
            return;
        }
        bytes = clip->size();
    }
    state.counters["resident_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DecodeTenSecondTrack)->Unit(benchmark::kMillisecond);

} // namespace
