#pragma once

// Helpers for the audio tests: tone files written on the fly, the mixer opened
// on SDL's dummy driver, and a wait that drains the main-thread queue as the
// host loop would.

#include "platform/host/HostAudio.h"
#include "platform/host/MainThreadQueue.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace audiotest {

// Writes a mono 16-bit WAV file with a sine tone.
inline void writeTone(const std::string& path, double seconds, double frequency = 440.0,
                      double amplitude = 0.25, int rate = 22050)
{
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate));
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = frames * 2;
    out.write("RIFF", 4);
    u32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);                           // PCM
    u16(out, 1);                           // mono
    u32(out, static_cast<uint32_t>(rate));
    u32(out, static_cast<uint32_t>(rate) * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// Opens the mixer on the dummy driver unless a driver was chosen already.
inline bool openDummyAudio()
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    return HostAudio::open(&error);
}

// Drains the main-thread queue until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        MainThreadQueue::instance().drain();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Lets time pass while draining the queue.
inline void pump(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

} // namespace audiotest
