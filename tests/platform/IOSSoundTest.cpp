/*
 * Checks a sound effect that keeps a pool of players so that repeated starts can overlap. Each
 * start hands out an opaque handle, and the pool keeps a spare player beyond those in use,
 * shrinking again as instances end or are stopped. Ends are reported through the main thread
 * queue, which is why tests wait by pumping. The final part records the mixer's output to a file
 * with SDL's disk driver and measures its loudness, to show that overlapping starts are really
 * mixed.
 */
#include "AudioTestSupport.h"
#include "StderrCapture.h"

#include "platform/host/HostAudio.h"
#include "platform/host/HostAudioPlayer.h"
#include "platform/ios/IOSSound.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>

namespace {

class IOSSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Device::setInstance(new NullDevice);
        ASSERT_TRUE(audiotest::openDummyAudio());
        audiotest::writeTone(tone, 0.3);
    }
    void TearDown() override
    {
        // The device is closed before the queue is drained, so late reports of ended channels are
        // consumed within this test.
        HostAudio::close();
        MainThreadQueue::instance().drain();
        Device::setInstance(nullptr);
    }

    TempDir dir;
    std::string tone = dir.file("tone.wav");
};

} // namespace

TEST_F(IOSSoundTest, StartsOverlapOnAGrowingPoolThatShrinksBackToOne)
{
    IOSSound sound(tone, false);
    EXPECT_EQ(sound.getPlayerCount(), 1u);
    std::set<void*> handles;
    for (int i = 0; i < 3; ++i)
        handles.insert(sound.start(false));
    // A set drops duplicates, so three entries mean three different handles.
    EXPECT_EQ(handles.size(), 3u);
    EXPECT_FALSE(handles.count(nullptr));
    // Three players are busy and one stands idle for the next start.
    EXPECT_EQ(sound.getPlayerCount(), 4u);
    EXPECT_EQ(HostAudio::playingChannels(false), 3);
    EXPECT_TRUE(sound.isPlaying());

    EXPECT_TRUE(audiotest::waitFor([&] { return !sound.isPlaying() && sound.getPlayerCount() == 1; }));
    EXPECT_EQ(HostAudio::playingChannels(false), 0);
}

TEST_F(IOSSoundTest, StopEndsEveryInstanceAndKeepsOneIdlePlayer)
{
    IOSSound sound(tone, false);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(sound.start(false));
    sound.stop();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(sound.getPlayerCount(), 1u);
    EXPECT_EQ(HostAudio::playingChannels(false), 0);
    // The mixer's reports of those halts change nothing more.
    audiotest::pump(100);
    // A late report counted a second time would take the last idle player away as well.
    EXPECT_EQ(sound.getPlayerCount(), 1u);
    EXPECT_TRUE(sound.start(false));
    EXPECT_EQ(sound.getPlayerCount(), 2u);
}

TEST_F(IOSSoundTest, StopInstanceStopsOnlyTheGivenHandle)
{
    IOSSound sound(tone, false);
    void* first = sound.start(false);
    void* second = sound.start(false);
    // The address of a local variable is a non-null handle that the sound never gave out; it must
    // change nothing.
    int foreign = 0;
    sound.stopInstance(&foreign);
    EXPECT_EQ(HostAudio::playingChannels(false), 2);
    EXPECT_EQ(sound.getPlayerCount(), 3u);

    sound.stopInstance(first);
    EXPECT_EQ(HostAudio::playingChannels(false), 1);
    // Two players were busy and one idle; stopping one instance removes one player.
    EXPECT_EQ(sound.getPlayerCount(), 2u);
    sound.stopInstance(second);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(IOSSoundTest, ALoopedStartAfterPlainPlaysKeepsPlaying)
{
    IOSSound sound(tone, false);
    sound.play();
    // Letting a plain play finish first means the pool has been used before the looped start.
    ASSERT_TRUE(audiotest::waitFor([&] { return !sound.isPlaying(); }));
    void* looped = sound.start(true);
    ASSERT_TRUE(looped);
    audiotest::pump(1000);  // more than three lengths
    EXPECT_TRUE(sound.isPlaying());
    sound.stopInstance(looped);
    EXPECT_FALSE(sound.isPlaying());
    // The next plain start plays once again.
    sound.start(false);
    // Looping applies to one start only and must not carry over, or this wait would run out.
    EXPECT_TRUE(audiotest::waitFor([&] { return !sound.isPlaying(); }, 2000));
}

TEST_F(IOSSoundTest, UnplayableFilesLogOnceAndNeverStart)
{
    const std::string corrupt = dir.write("corrupt.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk");
    for (const std::string& path : {dir.file("missing.wav"), corrupt}) {
        StderrCapture capture;
        IOSSound sound(path, false);
        EXPECT_EQ(sound.start(false), nullptr);
        EXPECT_EQ(sound.start(true), nullptr);
        sound.play();
        sound.stop();
        // A file that cannot be played leaves the pool without even an idle player.
        EXPECT_EQ(sound.getPlayerCount(), 0u);
        const std::string log = capture.finish();
        EXPECT_NE(log.find("Sound error: "), std::string::npos) << path;
    }
}

TEST_F(IOSSoundTest, WithoutAnAudioDeviceEverythingIsSilentAndQuiet)
{
    // Undoes the opening done in SetUp before the sound is made. A missing device is not the
    // sound's error, so nothing is logged here, unlike for a bad file.
    HostAudio::close();
    StderrCapture capture;
    IOSSound sound(tone, false);
    EXPECT_EQ(sound.start(false), nullptr);
    EXPECT_EQ(capture.finish(), "");
}

TEST_F(IOSSoundTest, PlaybackVolumeReachesPlayersAddedLater)
{
    IOSSound sound(tone, false);
    sound.setPlaybackVolume(0.5f);
    // The handle points to the player itself, which lets the test read its volume.
    auto* first = static_cast<HostAudioPlayer*>(sound.start(false));
    auto* second = static_cast<HostAudioPlayer*>(sound.start(false));
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->volume(), 0.5f);
    // The second start draws on a player added after the volume was set, so the sound has to
    // remember the level and pass it on.
    EXPECT_FLOAT_EQ(second->volume(), 0.5f);
    sound.stop();
}

// ---------------------------------------------------------------- measured output

namespace {

// Plays `instances` overlapping starts of a tone into SDL's disk driver and
// returns the recorded 16-bit samples.
std::vector<int16_t> recordOverlappingPlays(const TempDir& dir, const std::string& tone, int instances)
{
    // SDL picks its driver when audio is opened, so the dummy device must be closed before the
    // variables are changed.
    HostAudio::close();
    const std::string raw = dir.file("out" + std::to_string(instances) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    std::string error;
    const bool opened = HostAudio::open(&error);
    // Put back before the result is checked, so the early return also leaves the dummy driver
    // selected.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(opened) << error;
    if (!opened)
        return {};
    // Two channels of 16 bits make four bytes, the layout the measuring code below assumes.
    EXPECT_EQ(HostAudio::bytesPerFrame(), 4);
    {
        IOSSound sound(tone, false);
        for (int i = 0; i < instances; ++i)
            sound.start(false);
        audiotest::waitFor([&] { return !sound.isPlaying(); });
        // Keeps recording after the last tone so that the file ends in more than the half second
        // of silence measured later.
        audiotest::pump(800);
    }
    HostAudio::close();
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Integer division drops an odd byte at the end.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

double rms(const std::vector<int16_t>& samples, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count && i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    // The divisor stays the full count even if the range runs past the end, so absent samples
    // weigh as silence. A count of zero gives 0 and avoids a division by zero.
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// The loudest 0.2 s window.
double loudest(const std::vector<int16_t>& samples)
{
    // 44100 frames times two channels, divided by five, is 17640 samples.
    const size_t window = 44100 * 2 / 5;
    double best = 0;
    // Windows advance by a quarter, 4410 samples or 50 ms, so one lands near the loudest stretch.
    // A recording shorter than one window gives 0.
    for (size_t from = 0; from + window <= samples.size(); from += window / 4)
        best = std::max(best, rms(samples, from, window));
    return best;
}

} // namespace

TEST_F(IOSSoundTest, OverlappingPlaysMixIntoLouderOutputThatEndsInSilence)
{
    // A play starts at the head of the next mixer buffer (1024 frames), so the
    // three starts may land in different buffers when the main thread is slow.
    // The tone's period (64 source samples, 128 output frames) divides the
    // buffer, so the plays are in phase wherever they start, and it lasts long
    // enough for all three to overlap over a whole measuring window.
    const std::string aligned = dir.file("aligned.wav");
    // 22050 / 64 is about 344.5 Hz, and eight of its 128-frame periods fill a 1024-frame buffer.
    audiotest::writeTone(aligned, 1.0, 22050.0 / 64);
    const std::vector<int16_t> one = recordOverlappingPlays(dir, aligned, 1);
    const std::vector<int16_t> three = recordOverlappingPlays(dir, aligned, 3);
    // At least one second of stereo is required; otherwise the unsigned subtractions below could
    // wrap.
    ASSERT_GT(one.size(), 44100u * 2);
    ASSERT_GT(three.size(), 44100u * 2);
    // The tone peaks at a quarter of full scale: RMS about 5800 alone.
    EXPECT_GT(loudest(one), 3000.0);
    // Three plays peak at three quarters of full scale, so they do not clip. Unrelated phases
    // would give only about 1.7 times the level.
    EXPECT_GT(loudest(three), 2.5 * loudest(one));  // in phase: about three times
    const size_t halfSecond = 44100 * 2 / 2;
    EXPECT_LT(rms(three, three.size() - halfSecond, halfSecond), 10.0);
    EXPECT_LT(rms(one, one.size() - halfSecond, halfSecond), 10.0);
}
