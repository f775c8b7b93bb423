// The movie's worker against the main thread and the mixer's thread: started
// and stopped at any moment, stopped while it waits for room, and its
// pictures taken on a clock while another thread plays its sound.
#include "platform/host/MovieSound.h"
#include "platform/host/MovieStream.h"
#include "platform/host/PngImage.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

std::string movie(const std::string& name)
{
    return BuildPaths::fixturesDir() + "/movies/" + name;
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Stopping at any moment (before the file is open, while it decodes, while
// the queue is full, twice, or never started) ends the worker promptly.
TEST(MovieStreamThreadedTest, StopsPromptlyAtAnyMoment)
{
    for (int delayMicros : {0, 50, 500, 5000, 50000}) {
        auto sound = std::make_shared<MovieSound>(44100 * 4, 4);
        MovieStream stream(movie("plain.mp4"), sound, 44100, 2);
        stream.start();
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
        // Nobody takes pictures: after a while the worker waits for room.
        EXPECT_LT(secondsOf([&stream] { stream.stop(); }), 1.0) << delayMicros;
        stream.stop();
    }
    MovieStream never(movie("plain.mp4"), nullptr, 0, 0);
}

// The main thread takes the pictures on a clock, waiting for each: the one
// due at each time is always the same, whatever the worker's pace, while a
// mixer thread drains the sound.
TEST(MovieStreamThreadedTest, ThePictureDueIsCertainWithWaiting)
{
    auto sound = std::make_shared<MovieSound>(44100 * 4, 4);
    std::atomic<bool> mixing{true};
    std::atomic<size_t> mixed{0};
    std::thread mixer([&] {
        uint8_t buffer[4096];
        while (mixing.load()) {
            mixed += sound->read(buffer, sizeof buffer);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    MovieStream stream(movie("two_colours.mp4"), sound, 44100, 2);
    stream.start();
    PngImage shown;
    size_t taken = 0;
    for (uint64_t time = 0; time < 1000000; time += 30000) {
        taken += stream.takeDue(time, true, shown);
        // Pictures every tenth of a second from 0: those at or before `time`.
        EXPECT_EQ(taken, time / 100000 + 1) << time;
        const uint8_t red = shown.rgba.at((static_cast<size_t>(shown.height / 2) * shown.width + shown.width / 2) * 4);
        EXPECT_EQ(red > 128, time < 500000) << time;
        uint64_t end = 0;
        std::string reason;
        // Once the last picture is taken the movie has ended (at 1 s).
        EXPECT_EQ(stream.state(end, reason), time < 900000 ? MovieStream::State::Running : MovieStream::State::Ended)
            << time;
    }
    taken += stream.takeDue(1000000, true, shown);
    EXPECT_EQ(taken, 10u);
    uint64_t end = 0;
    std::string reason;
    EXPECT_EQ(stream.state(end, reason), MovieStream::State::Ended) << reason;
    EXPECT_EQ(end, 1000000u);
    EXPECT_EQ(stream.declaredPictures(), 10);
    stream.stop();
    mixing = false;
    mixer.join();
    EXPECT_GT(mixed.load() + sound->buffered(), 0u);
}

// A file that cannot be played fails once the worker has tried it; the
// waiting main thread hears it at once.
TEST(MovieStreamThreadedTest, AFailureReachesTheWaitingThread)
{
    MovieStream stream(movie("audio_only.mp4"), nullptr, 0, 0);
    stream.start();
    PngImage shown;
    EXPECT_EQ(stream.takeDue(0, true, shown), 0u);
    uint64_t end = 0;
    std::string reason;
    EXPECT_EQ(stream.state(end, reason), MovieStream::State::Failed);
    EXPECT_EQ(reason, "it has no video");
}
