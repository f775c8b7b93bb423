/*
 * Plays generated tones and movie buffers through the mixer and checks channels, positions, end
 * reports and what happens once the device is closed. Each test opens the device in SetUp and
 * closes it in TearDown. The waits drain the main-thread queue as they poll, which lets end
 * reports reach their delegate on the main thread.
 */
#include "AudioTestSupport.h"

#include "platform/host/HostAudio.h"
#include "platform/host/HostAudioClip.h"
#include "platform/host/HostAudioPlayer.h"
#include "platform/host/HostClock.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/host/MovieSound.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Counts end reports. A single call off the main thread turns onMainThread false for good, so one
// check at the end covers every call.
struct CountingDelegate : HostAudioPlayer::Delegate {
    int finished = 0;
    bool onMainThread = true;
    void playerDidFinish(HostAudioPlayer&) override
    {
        ++finished;
        onMainThread = onMainThread && MainThreadQueue::instance().isMainThread();
    }
};

class HostAudioTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audiotest::openDummyAudio()); }
    void TearDown() override
    {
        // Draining after the close runs what is still queued within this test, not in the next
        // one.
        HostAudio::close();
        MainThreadQueue::instance().drain();
    }

    // Every call writes the same tone.wav, so a second tone replaces the first one's file. A
    // failed load is recorded as a failure but does not end the test; the caller then gets a null
    // clip.
    std::shared_ptr<HostAudioClip> tone(double seconds)
    {
        const std::string path = dir.file("tone.wav");
        audiotest::writeTone(path, seconds);
        std::string error;
        auto clip = HostAudioClip::load(path, &error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }

    TempDir dir;
};

} // namespace

TEST_F(HostAudioTest, NaturalEndIsReportedOnceOnTheMainThreadAndAStopNever)
{
    auto clip = tone(0.2);
    auto delegate = std::make_shared<CountingDelegate>();
    auto ended = HostAudioPlayer::create(HostAudioPlayer::Kind::Effect, clip);
    auto stopped = HostAudioPlayer::create(HostAudioPlayer::Kind::Effect, clip);
    ended->setDelegate(delegate);
    stopped->setDelegate(delegate);

    ASSERT_TRUE(ended->play());
    ASSERT_TRUE(stopped->play());
    EXPECT_NE(ended->channel(), stopped->channel());
    // Effects take channels from kMusicChannelCount up; the ones below belong to music.
    EXPECT_GE(ended->channel(), HostAudio::kMusicChannelCount);
    EXPECT_EQ(HostAudio::playingChannels(false), 2);
    stopped->stop();
    EXPECT_FALSE(stopped->isPlaying());

    EXPECT_TRUE(audiotest::waitFor([&] { return !ended->isPlaying(); }));
    // The player has already ended; the extra 200 ms leave time for a second report, or one from
    // the stopped player, to arrive. Both share the delegate, so either would raise the count
    // above 1.
    audiotest::pump(200);
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_TRUE(delegate->onMainThread);
    EXPECT_EQ(HostAudio::playingChannels(false), 0);
}

TEST_F(HostAudioTest, ChannelsRunOutPerKind)
{
    // The tone must outlast the whole test: a player that ended early would free its channel and
    // let an extra one play.
    auto clip = tone(2.0);
    std::vector<std::shared_ptr<HostAudioPlayer>> players;
    for (int i = 0; i < HostAudio::kChannelCount; ++i) {
        const auto kind = i < HostAudio::kMusicChannelCount ? HostAudioPlayer::Kind::Music
                                                             : HostAudioPlayer::Kind::Effect;
        players.push_back(HostAudioPlayer::create(kind, clip));
        EXPECT_TRUE(players.back()->play()) << i;
    }
    auto extraEffect = HostAudioPlayer::create(HostAudioPlayer::Kind::Effect, clip);
    auto extraMusic = HostAudioPlayer::create(HostAudioPlayer::Kind::Music, clip);
    EXPECT_FALSE(extraEffect->play());
    EXPECT_FALSE(extraMusic->play());

    // Only one music channel is freed, the first player's, so the extra music player must get
    // exactly that one, channel 0.
    players[0]->stop();
    EXPECT_TRUE(extraMusic->play());
    EXPECT_EQ(extraMusic->channel(), 0);
}

TEST_F(HostAudioTest, MusicPositionIsCountedKeptAcrossAStopAndMovedBySeek)
{
    auto player = HostAudioPlayer::create(HostAudioPlayer::Kind::Music, tone(3.0));
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(audiotest::waitFor([&] { return player->currentTime() > 0.1; }));
    player->stop();
    const double stoppedAt = player->currentTime();
    EXPECT_GT(stoppedAt, 0.1);
    // Time passes while the player is stopped, to show that the position does not run on.
    audiotest::pump(100);
    EXPECT_DOUBLE_EQ(player->currentTime(), stoppedAt);

    ASSERT_TRUE(player->play());
    EXPECT_TRUE(audiotest::waitFor([&] { return player->currentTime() > stoppedAt; }));

    // From 2.5 of 3 seconds about half a second is left, which fits the two-second wait below. Had
    // the seek been ignored, nearly 2.9 seconds would remain and the wait would run out.
    player->setCurrentTime(2.5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GE(player->currentTime(), 2.5);
    EXPECT_TRUE(audiotest::waitFor([&] { return !player->isPlaying(); }, 2000));
    // A natural end puts the position back to 0, whereas the stop above kept it.
    EXPECT_EQ(player->currentTime(), 0.0);
}

// A position read back and set again is the same position: a pause and a
// resume of the music never step back a frame.
TEST_F(HostAudioTest, APositionSetAgainStaysWhereItWas)
{
    auto player = HostAudioPlayer::create(HostAudioPlayer::Kind::Music, tone(3.0));
    const int rate = HostAudio::bytesPerSecond();
    const int frame = HostAudio::bytesPerFrame();
    ASSERT_GT(rate, 0);
    ASSERT_GT(frame, 0);
    int moved = 0;
    // The player is never started, so only the set moves its position. At 44100 frames a second
    // the last step, 39999 frames, is about 0.907 seconds, well inside the tone.
    for (int frames = 1; frames < 40000; ++frames) {
        const double seconds = static_cast<double>(frames * frame) / rate;
        player->setCurrentTime(seconds);
        // The comparison is exact: seconds times rate may come out just below a whole number in
        // floating point, and cutting that off would land one frame back.
        if (player->currentTime() != seconds)
            ++moved;
    }
    EXPECT_EQ(moved, 0);
}

TEST_F(HostAudioTest, ClipsAndPlayersMayOutliveTheDevice)
{
    auto clip = tone(1.0);
    auto player = HostAudioPlayer::create(HostAudioPlayer::Kind::Music, clip);
    ASSERT_TRUE(player->play());
    player->setCurrentTime(0.5);  // plays a view over the clip's data
    // The device goes while the player is still playing. The player and then the clip are released
    // only afterwards, so their cleanup has to work without an open mixer.
    HostAudio::close();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->play());
    MainThreadQueue::instance().drain();
    player.reset();
    clip.reset();
}

// The movie's sound goes out through the mixer in the output's own format, on
// the movie's clock: the mixer's thread drains the movie's buffer as the
// clock runs, and a buffer that is no longer the one on is left alone.
TEST_F(HostAudioTest, TheMovieSoundPlaysThroughTheMixer)
{
    EXPECT_EQ(HostAudio::outputRate(), 44100);
    EXPECT_EQ(HostAudio::outputChannels(), 2);
    // 44100 / 5 is 8820 frames, at 4 bytes each 35280 bytes. Both buffers are made exactly this
    // large, so a single write fills them.
    const std::vector<uint8_t> samples(44100 / 5 * 4, 7);  // a fifth of a second
    auto playing = std::make_shared<MovieSound>(samples.size(), 4, 44100);
    auto replaced = std::make_shared<MovieSound>(samples.size(), 4, 44100);
    ASSERT_EQ(replaced->write(samples.data(), samples.size(), 0), samples.size());
    // The replaced sound has data and a clock too, so it would be drained if the mixer still read
    // it; its full buffer at the end shows that it does not.
    replaced->setClock(0, HostClock::steadyMicros());
    HostAudio::setMovieSound(replaced);
    HostAudio::setMovieSound(playing);
    ASSERT_EQ(playing->write(samples.data(), samples.size(), 0), samples.size());
    // The movie's clock follows real time, as a movie on show does.
    const uint64_t started = HostClock::steadyMicros();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (playing->buffered() > 0 && std::chrono::steady_clock::now() < deadline) {
        const uint64_t now = HostClock::steadyMicros();
        playing->setClock(now - started, now);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(playing->buffered(), 0u);
    EXPECT_EQ(replaced->buffered(), samples.size());
    HostAudio::removeMovieSound(replaced.get());  // not the one on: nothing changes
    const uint64_t again = HostClock::steadyMicros();
    // The new samples are stamped with the movie's present time, in microseconds since its start,
    // to match the clock set next.
    ASSERT_EQ(playing->write(samples.data(), samples.size(), again - started), samples.size());
    playing->setClock(again - started, again);
    HostAudio::removeMovieSound(playing.get());
    // A mix that had taken it before may finish; no later one reads it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Some data must be left here, as an empty buffer could not shrink and the last check would
    // prove nothing. The buffer held 200 ms of sound and only about 50 ms have passed; a mixer
    // still reading it would take more during the next 150 ms.
    const size_t left = playing->buffered();
    EXPECT_GT(left, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(playing->buffered(), left);
}
