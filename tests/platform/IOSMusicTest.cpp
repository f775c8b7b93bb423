/*
 * Plays short generated tones through the real mixer on a dummy audio device and checks the state
 * a music track reports. The mixer works on its own thread while ends of tracks are reported
 * through the main thread queue, so tests pump that queue between steps and allow for timing. The
 * fixture opens the device and writes a three second tone; a test that needs another length or
 * file makes its own. The last test puts two tracks under a music manager to see a crossfade on
 * actual channels.
 */
#include "AudioFakes.h"
#include "AudioTestSupport.h"
#include "StderrCapture.h"

#include "platform/audio/MusicDelegate.h"
#include "platform/audio/MusicManager.h"
#include "platform/host/HostAudio.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/IOSMusic.h"
#include "platform/ios/IOSSoundFactory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The flag starts true and is combined with each call, so a single report from another thread
// leaves it false for good.
struct FinishCounter : MusicDelegate {
    int finished = 0;
    bool onMainThread = true;
    void trackFinished(Music*) override
    {
        ++finished;
        onMainThread = onMainThread && MainThreadQueue::instance().isMainThread();
    }
};

class IOSMusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a device.
        ASSERT_TRUE(audiotest::openDummyAudio());
        audiotest::writeTone(track, 3.0);
    }
    void TearDown() override
    {
        // This flag belongs to the process, not to a track; left on, it would silence the music of
        // the next test.
        HostAudio::setOtherAudioPlaying(false);
        HostAudio::close();
        // Drained after the device is closed, so reports still queued are used up here and not in
        // the next test.
        MainThreadQueue::instance().drain();
    }

    double positionMs(IOSMusic& music) { return music.getPosition().milliseconds(); }

    TempDir dir;
    // Members are initialised in order of declaration, so the folder has to be declared before the
    // path built from it.
    std::string track = dir.file("track.wav");
};

} // namespace

TEST_F(IOSMusicTest, PositionGrowsWhilePlayingAndPauseResumesWhereItStopped)
{
    IOSMusic music(track);
    // Data is held from the first play, through a pause, until a stop or the natural end.
    EXPECT_FALSE(music.hasData());
    music.play();
    ASSERT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.hasData());
    audiotest::pump(300);
    const double early = positionMs(music);
    // The mixer runs on its own thread; on a loaded machine give it time.
    EXPECT_TRUE(audiotest::waitFor([&] { return positionMs(music) > early + 100; }));

    music.pause();
    const double paused = positionMs(music);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.hasData());
    audiotest::pump(200);
    music.update(JTime::fromMilliseconds(200));
    // Exact equality is meant: neither 200 ms of real time nor an update may move a paused track.
    EXPECT_EQ(positionMs(music), paused);

    music.play();
    for (int i = 0; i < 10; ++i) {
        // Sampled for about 100 ms, since a position that jumps back would show just after
        // resuming.
        EXPECT_GE(positionMs(music), paused);
        audiotest::pump(10);
    }

    music.stop();
    EXPECT_FALSE(music.hasData());
    // Unlike a pause, a stop forgets the position, so the next play begins at the start.
    EXPECT_EQ(positionMs(music), 0.0);
    music.play();
    EXPECT_LT(positionMs(music), 100.0);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(IOSMusicTest, NaturalEndTellsTheDelegateOnceOnTheMainThread)
{
    // Replaces the fixture's long tone before the music object is made, so the end comes after 0.3
    // s.
    audiotest::writeTone(track, 0.3);
    FinishCounter delegate;
    IOSMusic music(track);
    music.setDelegate(&delegate);
    music.play();
    EXPECT_TRUE(audiotest::waitFor([&] { return delegate.finished > 0; }, 2000));
    // Time for a second, unwanted report to arrive before the count is checked.
    audiotest::pump(300);
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_TRUE(delegate.onMainThread);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(music.hasData());
    EXPECT_EQ(positionMs(music), 0.0);
    // Played again after its end, it starts from the beginning.
    music.play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_LT(positionMs(music), 100.0);
}

TEST_F(IOSMusicTest, OtherAudioKeepsTheTrackSilent)
{
    IOSMusic music(track);
    HostAudio::setOtherAudioPlaying(true);
    music.play();
    EXPECT_FALSE(music.isPlaying());

    // The refused play is not remembered: once the other audio is gone, a new play call is needed.
    HostAudio::setOtherAudioPlaying(false);
    music.update(JTime::fromMilliseconds(16));
    EXPECT_FALSE(music.isPlaying());  // an update never starts a track
    music.play();
    EXPECT_TRUE(music.isPlaying());

    HostAudio::setOtherAudioPlaying(true);
    music.update(JTime::fromMilliseconds(16));
    // A track already playing falls silent by the next update after other audio begins.
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(HostAudio::playingChannels(true), 0);
}

TEST_F(IOSMusicTest, UnreadableFileNeverPlays)
{
    FinishCounter delegate;
    IOSMusic music(dir.file("absent.ogg"));
    music.setDelegate(&delegate);
    music.play();
    music.seek(JTime::fromSeconds(1));
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(positionMs(music), 0.0);
    audiotest::pump(50);
    // A file that is absent never starts, so there is no end to report, in contrast to the
    // undecodable file in the next test.
    EXPECT_EQ(delegate.finished, 0);
}

TEST_F(IOSMusicTest, UndecodableFileLogsOnceAndEndsAfterEachPlay)
{
    FinishCounter delegate;
    StderrCapture capture;
    IOSMusic music(dir.write("broken.ogg", "OggS but not really"));
    music.setDelegate(&delegate);
    music.play();
    EXPECT_EQ(delegate.finished, 0);  // told later, on the main thread
    audiotest::pump(20);
    // Each play of a broken file still ends in a report, so a listener waiting for the end is not
    // left hanging.
    EXPECT_EQ(delegate.finished, 1);
    music.play();
    audiotest::pump(20);
    EXPECT_EQ(delegate.finished, 2);
    EXPECT_FALSE(music.isPlaying());
    const std::string log = capture.finish();
    const size_t first = log.find("audioPlayerDecodeErrorDidOccur: ");
    EXPECT_NE(first, std::string::npos);
    // The second search begins one past the first match; finding nothing shows that two plays
    // logged a single line.
    EXPECT_EQ(log.find("audioPlayerDecodeErrorDidOccur: ", first + 1), std::string::npos);
}

TEST_F(IOSMusicTest, SeekMovesAPlayingTrack)
{
    IOSMusic music(track);
    EXPECT_TRUE(music.canSeek());
    music.play();
    music.seek(JTime::fromSeconds(2));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_GE(positionMs(music), 2000.0);
    // The upper bound leaves 100 ms for sound the mixer takes between the seek and the reading.
    EXPECT_LT(positionMs(music), 2100.0);
}

TEST_F(IOSMusicTest, ACrossfadeOverlapsTwoTracksOnReservedChannels)
{
    const std::string other = dir.file("other.wav");
    audiotest::writeTone(other, 3.0, 660.0);
    // Crossfades overlap only on a device that allows it, and it must be installed before the
    // manager loads its file.
    Device::setInstance(new audiotest::OverlappingDevice);
    SoundFactory::setInstance(new IOSSoundFactory);
    {
        MusicManager manager;
        manager.load(dir.write("music.xml",
            "<Musics><Music name=\"a\">track.wav</Music><Music name=\"b\">other.wav</Music>"
            "<PlayLists crossfade=\"0.5\"><List id=\"one\"><Item name=\"a\"/></List>"
            "<List id=\"two\"><Item name=\"b\"/></List></PlayLists></Musics>"));
        manager.setMusicEnabled(true);
        manager.playPlayList("one");
        EXPECT_EQ(HostAudio::playingChannels(true), 1);
        manager.playPlayList("two");
        // Eight steps of 50 ms make 400 ms, still inside the 500 ms fade, so both tracks must
        // sound at each step.
        for (int step = 0; step < 8; ++step) {
            audiotest::pump(50);
            manager.update(JTime::fromMilliseconds(50));
            EXPECT_EQ(HostAudio::playingChannels(true), 2) << step;
        }
        // Four more steps bring the total to 600 ms, past the end of the fade.
        for (int step = 0; step < 4; ++step) {
            audiotest::pump(50);
            manager.update(JTime::fromMilliseconds(50));
        }
        EXPECT_EQ(HostAudio::playingChannels(true), 1);
        EXPECT_EQ(HostAudio::playingChannels(false), 0);
    }
    SoundFactory::setInstance(nullptr);
    Device::setInstance(nullptr);
}
