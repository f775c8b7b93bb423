// The movie reader over the generator's fixtures (tools/make_movies.py): the
// pictures, their times and the sound of a good movie, and what it refuses or
// stops at.
#include "platform/host/MovieDecoder.h"
#include "platform/host/MovieSound.h"
#include "platform/host/PngImage.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string movie(const std::string& name)
{
    return BuildPaths::fixturesDir() + "/movies/" + name;
}

struct Played {
    std::vector<uint64_t> times;
    std::vector<std::vector<int>> centres;
    MovieDecoder::Step last = MovieDecoder::Step::Failed;
    uint64_t endTime = 0;
    std::string reason;
    size_t soundFrames = 0;
};

// Reads the movie to its end (or failure), at most 100 pictures.
Played playAll(MovieDecoder& decoder)
{
    Played played;
    PngImage picture;
    const MovieDecoder::SoundSink sound = [&played](const int16_t*, size_t frames) { played.soundFrames += frames; };
    for (int i = 0; i < 100; ++i) {
        uint64_t time = 0;
        played.last = decoder.next(picture, time, sound, played.reason);
        if (played.last != MovieDecoder::Step::Picture) {
            played.endTime = time;
            break;
        }
        EXPECT_EQ(picture.rgba.size(), static_cast<size_t>(picture.width) * picture.height * 4);
        const uint8_t* centre = &picture.rgba[(static_cast<size_t>(picture.height / 2) * picture.width +
                                               picture.width / 2) * 4];
        played.times.push_back(time);
        played.centres.push_back({centre[0], centre[1], centre[2]});
    }
    return played;
}

::testing::AssertionResult nearColour(const std::vector<int>& got, const std::vector<int>& wanted)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(got.at(i) - wanted[i]) > 6)
            return ::testing::AssertionFailure() << got[0] << "," << got[1] << "," << got[2];
    return ::testing::AssertionSuccess();
}

} // namespace

// Twenty pictures of flat blue, a tenth of a second apart, then the end at two
// seconds; the sound comes resampled to the output's rate, two seconds of it.
TEST(MovieDecoderTest, PlaysAPlainMovieWithItsSound)
{
    MovieDecoder decoder;
    decoder.setSoundOutput(44100, 2);
    std::string reason;
    ASSERT_TRUE(decoder.open(movie("plain.mp4"), reason)) << reason;
    EXPECT_EQ(decoder.pictureWidth(), 64);
    EXPECT_EQ(decoder.pictureHeight(), 36);
    EXPECT_TRUE(decoder.hasSound());
    EXPECT_EQ(decoder.declaredPictures(), 20);
    EXPECT_EQ(decoder.declaredMicros(), 2000000u);

    const Played played = playAll(decoder);
    EXPECT_EQ(played.last, MovieDecoder::Step::End) << played.reason;
    EXPECT_EQ(played.endTime, 2000000u);
    ASSERT_EQ(played.times.size(), 20u);
    for (size_t i = 0; i < played.times.size(); ++i) {
        EXPECT_EQ(played.times[i], i * 100000) << i;
        EXPECT_TRUE(nearColour(played.centres[i], {60, 120, 220})) << i;
    }
    EXPECT_NEAR(static_cast<double>(played.soundFrames), 2 * 44100.0, 2048.0);

    // Without an output format the sound is not even decoded; a picture box
    // narrower than the movie scales its pictures down, the aspect kept.
    MovieDecoder silent;
    silent.setPictureBox(32, 100);
    ASSERT_TRUE(silent.open(movie("plain.mp4"), reason)) << reason;
    EXPECT_FALSE(silent.hasSound());
    EXPECT_EQ(silent.pictureWidth(), 32);
    EXPECT_EQ(silent.pictureHeight(), 18);
    const Played quiet = playAll(silent);
    EXPECT_EQ(quiet.last, MovieDecoder::Step::End);
    EXPECT_EQ(quiet.times.size(), 20u);
    EXPECT_EQ(quiet.soundFrames, 0u);
    EXPECT_TRUE(nearColour(quiet.centres.back(), {60, 120, 220}));
}

// What is not a movie this game plays is refused at open, with a reason, and
// nothing blocks on a file that is not a regular one.
TEST(MovieDecoderTest, RefusesWhatItCannotPlay)
{
    TempDir dir;
    const std::string plain = TempDir::read(movie("plain.mp4"));
    ASSERT_GT(plain.size(), 1000u);
    std::string png;
    ASSERT_TRUE(PngImage::encode(2, 2, 4, std::vector<uint8_t>(16, 200), png));
    dir.write("folder.mp4/x", "x");
    const std::string fifo = dir.file("fifo.mp4");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string name;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", dir.file("missing.mp4"), "cannot be opened"},
        {"empty", dir.write("empty.mp4", ""), "empty"},
        {"text", dir.write("text.mp4", "This is a text file, not a movie.\n"), "not an MP4 movie"},
        {"picture", dir.write("picture.mp4", png), "not an MP4 movie"},
        {"only its first bytes", dir.write("head.mp4", plain.substr(0, 64)), "cut short"},
        {"a folder", dir.file("folder.mp4"), "not a regular file"},
        {"a pipe", fifo, "not a regular file"},
        {"sound only", movie("audio_only.mp4"), "no video"},
        {"another codec", movie("other_codec.mp4"), "mpeg4, not H.264"},
        {"pictures too large", movie("huge.mp4"), "8192 x 16 pixels"},
    };
    for (const Case& c : cases) {
        MovieDecoder decoder;
        decoder.setSoundOutput(44100, 2);
        std::string reason;
        EXPECT_FALSE(decoder.open(c.path, reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        // Reading on from a refused movie only fails again.
        PngImage picture;
        uint64_t time = 0;
        EXPECT_EQ(decoder.next(picture, time, nullptr, reason), MovieDecoder::Step::Failed) << c.name;
    }
}

// A movie cut short (a download that stopped) opens from its index at the
// front, gives the pictures it holds, then fails at the cut: never the end
// of a whole movie, also when only the last of its sound is missing.
TEST(MovieDecoderTest, ACutMovieFailsWhereItsDataEnds)
{
    TempDir dir;
    const std::string plain = TempDir::read(movie("plain.mp4"));
    struct Case {
        double kept;
        size_t maxPictures;
    };
    for (const Case& c : {Case{0.3, 10}, Case{0.6, 15}, Case{0.95, 20}}) {
        const double kept = c.kept;
        const std::string path = dir.write("cut.mp4", plain.substr(0, static_cast<size_t>(plain.size() * kept)));
        MovieDecoder decoder;
        decoder.setSoundOutput(44100, 2);
        std::string reason;
        ASSERT_TRUE(decoder.open(path, reason)) << kept << ": " << reason;
        const Played played = playAll(decoder);
        EXPECT_EQ(played.last, MovieDecoder::Step::Failed) << kept;
        EXPECT_FALSE(played.reason.empty()) << kept;
        EXPECT_LE(played.times.size(), c.maxPictures) << kept;
    }
}

// The stop flag makes the reader give up, before opening and between pictures.
TEST(MovieDecoderTest, TheStopFlagEndsReading)
{
    std::atomic<bool> stop{true};
    MovieDecoder early;
    early.setStopFlag(&stop);
    std::string reason;
    EXPECT_FALSE(early.open(movie("plain.mp4"), reason));
    EXPECT_EQ(reason, "stopped");

    stop = false;
    MovieDecoder decoder;
    decoder.setStopFlag(&stop);
    ASSERT_TRUE(decoder.open(movie("plain.mp4"), reason)) << reason;
    PngImage picture;
    uint64_t time = 0;
    EXPECT_EQ(decoder.next(picture, time, nullptr, reason), MovieDecoder::Step::Picture);
    stop = true;
    EXPECT_EQ(decoder.next(picture, time, nullptr, reason), MovieDecoder::Step::Failed);
    EXPECT_EQ(reason, "stopped");
}

// The sound buffer keeps whole frames up to its capacity and drops the rest;
// reads take the oldest first, across the ring's end.
TEST(MovieSoundTest, KeepsWholeFramesInOrder)
{
    MovieSound sound(10, 4);  // room for two frames
    const uint8_t first[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(sound.write(first, 6), 4u);  // the half frame is dropped
    const uint8_t second[] = {7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(sound.write(second, 8), 4u);  // only one frame had room
    EXPECT_EQ(sound.buffered(), 8u);
    uint8_t out[8] = {};
    EXPECT_EQ(sound.read(out, 4), 4u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    const uint8_t third[] = {15, 16, 17, 18};
    EXPECT_EQ(sound.write(third, 4), 4u);  // wraps round the ring's end
    uint8_t rest[12] = {};
    EXPECT_EQ(sound.read(rest, 12), 8u);
    EXPECT_EQ(std::vector<uint8_t>(rest, rest + 8), (std::vector<uint8_t>{7, 8, 9, 10, 15, 16, 17, 18}));
    EXPECT_EQ(sound.read(rest, 4), 0u);
}
