// The movie's worker against the main thread and the mixer's thread: started
// and stopped at any moment (while it opens too, never waited for), stopped
// while it waits for room, and its pictures taken on a clock while another
// thread plays its sound on that clock.
#include "platform/host/HostClock.h"
#include "platform/host/MovieReader.h"
#include "platform/host/MovieSound.h"
#include "platform/host/MovieStream.h"
#include "platform/host/PngImage.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// `make` holding a token that goes once the stream and its worker are both
// done with it (the stream shares the factory with its worker): `alive`
// watches it.
MovieStream::ReaderFactory watched(MovieStream::ReaderFactory make, std::weak_ptr<void>& alive)
{
    auto token = std::make_shared<int>(0);
    alive = token;
    return [token, make = std::move(make)](std::string& reason) { return make(reason); };
}

// Waits, looking often, until no token of `alive` is held: at most 30 s.
bool allGone(const std::vector<std::weak_ptr<void>>& alive)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (const std::weak_ptr<void>& token : alive) {
        while (!token.expired()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

} // namespace

// Stopping at any moment (before the file is open, while it decodes, while
// the queue is full, twice, or never started) ends the worker promptly.
TEST(MovieStreamThreadedTest, StopsPromptlyAtAnyMoment)
{
    std::vector<std::weak_ptr<void>> workers;
    for (int delayMicros : {0, 50, 500, 5000, 50000}) {
        auto sound = std::make_shared<MovieSound>(44100 * 4, 4, 44100);
        workers.emplace_back();
        MovieStream stream(movie("plain.mp4"), sound, 44100, 2,
                           watched(&MovieReader::create, workers.back()));
        stream.start();
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
        // Nobody takes pictures: after a while the worker waits for room.
        EXPECT_LT(secondsOf([&stream] { stream.stop(); }), 1.0) << delayMicros;
        stream.stop();
    }
    MovieStream never(movie("plain.mp4"), nullptr, 0, 0);
    // The workers come back by themselves.
    EXPECT_TRUE(allGone(workers));
}

namespace {

// A reader whose open does not come back until the test lets it (a read of
// a stalled disk), then fails as a stopped one does.
class StalledReader : public MovieReader {
public:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };

    explicit StalledReader(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}

    void setSoundOutput(int, int) override {}
    void setPictureBox(int, int) override {}
    void setStopFlag(const std::atomic<bool>*) override {}
    bool open(const std::string&, std::string& reason) override
    {
        std::unique_lock<std::mutex> lock(gate_->mutex);
        gate_->entered = true;
        gate_->changed.notify_all();
        gate_->changed.wait(lock, [this] { return gate_->released; });
        reason = "stopped";
        return false;
    }
    int64_t declaredPictures() const override { return 0; }
    uint64_t declaredMicros() const override { return 0; }
    Step next(Picture&, uint64_t&, const SoundSink&, std::string& reason) override
    {
        reason = "not open";
        return Step::Failed;
    }

private:
    std::shared_ptr<Gate> gate_;
};

} // namespace

// A movie stopped while its worker is inside a read that does not come back
// (opening it) stops at once: the stop and the stream's end never wait for
// the worker, which ends by itself when the read returns.
TEST(MovieStreamThreadedTest, AStopNeverWaitsForAReadThatHangs)
{
    auto gate = std::make_shared<StalledReader::Gate>();
    // Lets the read go after thirty seconds whatever happens (well after the
    // worker's ten to reach it), so that a stop that waits shows as a slow
    // one rather than a hang.
    std::thread release([gate] {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->changed.wait_for(lock, std::chrono::seconds(30), [&gate] { return gate->released; });
        gate->released = true;
        gate->changed.notify_all();
    });
    std::weak_ptr<void> worker;
    {
        auto stream = std::make_unique<MovieStream>(
            movie("plain.mp4"), nullptr, 0, 0,
            watched([gate](std::string&) { return std::unique_ptr<MovieReader>(new StalledReader(gate)); }, worker));
        stream->start();
        bool entered = false;
        {
            std::unique_lock<std::mutex> lock(gate->mutex);
            entered = gate->changed.wait_for(lock, std::chrono::seconds(10), [&gate] { return gate->entered; });
        }
        EXPECT_TRUE(entered) << "the worker never began to open the file";
        if (entered) {
            EXPECT_FALSE(stream->isOpen());
            EXPECT_LT(secondsOf([&stream] { stream->stop(); }), 0.5);
            EXPECT_TRUE(stream->isOpen());  // past opening: stopped
            PngImage shown;
            EXPECT_EQ(stream->takeDue(0, false, shown), 0u);
            EXPECT_LT(secondsOf([&stream] { stream.reset(); }), 0.5);
            EXPECT_FALSE(worker.expired());  // still inside the read
        }
    }
    {
        std::lock_guard<std::mutex> lock(gate->mutex);
        gate->released = true;
        gate->changed.notify_all();
    }
    release.join();
    EXPECT_TRUE(allGone({worker}));
}

namespace {

double loudnessOf(const std::vector<uint8_t>& bytes, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i + 1 < count; i += 2) {
        const int16_t sample = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        sum += static_cast<double>(sample) * sample;
    }
    return count >= 2 ? std::sqrt(sum / static_cast<double>(count / 2)) : 0.0;
}

} // namespace

// The sound plays on the pictures' clock, however that clock runs against
// the mixer's turns (here at half and at twice the mixer's pace): the movie
// whose every second is red with a tone for its first half and green in
// silence for its second. At each moment the sound the mixer takes starts at
// the clock the picture shown is due at (within the sound's tolerance, well
// within one picture's time: a tenth of a second), and away from the changes
// it is loud while the picture is red, quiet while green.
TEST(MovieStreamThreadedTest, TheSoundPlaysInStepWithThePictures)
{
    const uint64_t turn = 10000;  // the mixer takes 10 ms of sound at each turn
    for (uint64_t clockStep : {5000u, 20000u}) {
        SCOPED_TRACE(clockStep);
        auto sound = std::make_shared<MovieSound>(44100 * 4 * 2, 4, 44100);
        MovieStream stream(movie("in_step.mp4"), sound, 44100, 2);
        stream.start();
        PngImage shown;
        uint64_t shownMicros = 0;
        uint64_t now = 1000000;  // the real time the mixer reads at
        std::vector<uint8_t> out(turn * 44100 / 1000000 * 4);
        size_t checked = 0;
        for (uint64_t clock = 0; clock < 1900000; clock += clockStep, now += turn) {
            stream.takeDue(clock, true, shown, &shownMicros);
            ASSERT_GT(shown.width, 0u);
            sound->setClock(clock, now);
            // The worker decodes the sound along with the pictures ahead:
            // give it a moment to have this turn's.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            uint64_t end = 0;
            std::string reason;
            while (sound->buffered() < out.size() * 3 && stream.state(end, reason) == MovieStream::State::Running &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::fill(out.begin(), out.end(), 0);
            const size_t got = sound->read(out.data(), out.size(), now);
            if (got == 0)
                continue;  // a turn of silence while the sound waits for the clock
            // The picture shown is the one due at the clock; the sound taken
            // starts at the clock, within the sound's tolerance.
            EXPECT_LE(shownMicros, clock);
            EXPECT_LT(clock, shownMicros + 100000);
            const uint64_t heard = sound->position() - got / 4 * 1000000 / 44100;
            EXPECT_NEAR(static_cast<double>(heard), static_cast<double>(clock),
                        static_cast<double>(MovieSound::kToleranceMicros + 1000))
                << clock;
            const uint64_t intoHalf = clock % 500000;
            if (intoHalf < 150000 || intoHalf > 350000)
                continue;
            const bool red = shown.rgba.at((static_cast<size_t>(shown.height / 2) * shown.width + shown.width / 2) *
                                           4) > 128;
            EXPECT_EQ(red, clock % 1000000 < 500000) << clock;
            EXPECT_EQ(loudnessOf(out, got) > 3000, red) << clock;
            ++checked;
        }
        EXPECT_GT(checked, 10u);
        stream.stop();
    }
}

// The main thread takes the pictures on a clock, waiting for each: the one
// due at each time is always the same, whatever the worker's pace, while a
// mixer thread drains the sound.
TEST(MovieStreamThreadedTest, ThePictureDueIsCertainWithWaiting)
{
    auto sound = std::make_shared<MovieSound>(44100 * 4, 4, 44100);
    std::atomic<bool> mixing{true};
    std::thread mixer([&] {
        uint8_t buffer[4096];
        while (mixing.load()) {
            sound->read(buffer, sizeof buffer, HostClock::steadyMicros());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    MovieStream stream(movie("two_colours.mp4"), sound, 44100, 2);
    stream.start();
    PngImage shown;
    size_t taken = 0;
    for (uint64_t time = 0; time < 1000000; time += 30000) {
        taken += stream.takeDue(time, true, shown);
        sound->setClock(time, HostClock::steadyMicros());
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
