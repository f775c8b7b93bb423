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
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string movie(const std::string& name)
{
    return BuildPaths::fixturesDir() + "/movies/" + name;
}

struct Played {
    std::vector<uint64_t> times;
    std::vector<std::vector<int>> centres;
    MovieReader::Step last = MovieReader::Step::Failed;
    uint64_t endTime = 0;
    std::string reason;
    size_t soundFrames = 0;
};

// Reads the movie to its end (or failure), at most 100 pictures.
Played playAll(MovieDecoder& decoder)
{
    Played played;
    MovieReader::Picture picture;
    const MovieReader::SoundSink sound = [&played](const int16_t*, size_t frames, uint64_t) {
        played.soundFrames += frames;
    };
    for (int i = 0; i < 100; ++i) {
        uint64_t time = 0;
        played.last = decoder.next(picture, time, sound, played.reason);
        if (played.last != MovieReader::Step::Picture) {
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

// The process's resident memory now and at its peak since the last
// resetPeak, in bytes (/proc/self/status).
size_t memoryOf(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream in(line.substr(field.size() + 1));
            size_t kilobytes = 0;
            in >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

bool resetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    return static_cast<bool>(refs.flush());
}

std::vector<int> pixel(const MovieReader::Picture& picture, uint32_t x, uint32_t y)
{
    const uint8_t* p = &picture.rgba.at((static_cast<size_t>(y) * picture.width + x) * 4);
    return {p[0], p[1], p[2]};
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
    EXPECT_EQ(played.last, MovieReader::Step::End) << played.reason;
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
    EXPECT_EQ(quiet.last, MovieReader::Step::End);
    EXPECT_EQ(quiet.times.size(), 20u);
    EXPECT_EQ(quiet.soundFrames, 0u);
    EXPECT_TRUE(nearColour(quiet.centres.back(), {60, 120, 220}));
}

// A movie a tool padded with zeros after its last box plays whole.
TEST(MovieDecoderTest, PlaysAMovieWithZerosAfterItsEnd)
{
    TempDir dir;
    const std::string plain = TempDir::read(movie("plain.mp4"));
    ASSERT_GT(plain.size(), 1000u);
    for (size_t zeros : {8u, 16u}) {
        MovieDecoder decoder;
        std::string reason;
        ASSERT_TRUE(decoder.open(dir.write("padded.mp4", plain + std::string(zeros, '\0')), reason))
            << zeros << ": " << reason;
        const Played played = playAll(decoder);
        EXPECT_EQ(played.last, MovieReader::Step::End) << zeros << ": " << played.reason;
        EXPECT_EQ(played.times.size(), 20u) << zeros;
    }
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
        MovieReader::Picture picture;
        uint64_t time = 0;
        EXPECT_EQ(decoder.next(picture, time, nullptr, reason), MovieReader::Step::Failed) << c.name;
    }
}

// Files whose index declares far more than they hold (the generator's: four
// tracks of five million pictures each in a few kilobytes; sixteen tracks of
// 8192 x 8192 pictures) are refused with the reason before the demuxer has
// built any of it or a decoder has seen a picture: in a fraction of a second
// (here: well under the tens of seconds their index once took) and a few
// megabytes (here: under 64 MB more than before the open, at its peak).
TEST(MovieDecoderTest, RefusesAnIndexThatDeclaresMoreThanItHolds)
{
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"many_pictures.mp4", "its index declares 5000000 pictures in a track, more than the 108000 a movie may have"},
        {"large_streams.mp4", "its pictures are 8192 x 8192 pixels, more than 4096 a side or 8847360 in all"},
    };
    for (const Case& c : cases) {
        MovieDecoder decoder;
        decoder.setSoundOutput(44100, 2);
        std::string reason;
        ASSERT_TRUE(resetPeak());
        const size_t before = memoryOf("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(decoder.open(movie(c.file), reason)) << c.file;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const size_t peak = memoryOf("VmHWM");
        EXPECT_EQ(reason, c.reason) << c.file;
        EXPECT_LT(seconds, 5.0) << c.file;
        EXPECT_LT(peak, before + (64u << 20)) << c.file << ": " << (peak - before) / (1 << 20) << " MB more";
    }
}

// The 36 bytes of a track matrix (16.16 and 2.30 fixed point, big-endian).
std::string matrixBytes(const std::vector<int32_t>& values)
{
    std::string bytes;
    for (int32_t value : values)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xff);
    return bytes;
}

// A movie stored turned a quarter to the left (36 x 64) comes as its track's
// matrix says it is shown: the generator's, ffmpeg's "rotate" of 90, turns it
// back upright (64 x 36: its top half red, its bottom left quarter green and
// bottom right blue); the same file with the matrices of a half turn, three
// quarters and none comes turned by as many quarters more. The picture box
// fits the picture as it is shown.
TEST(MovieDecoderTest, TurnsARotatedMovieAsItsTrackSays)
{
    const std::vector<int> red{220, 40, 40};
    const std::vector<int> green{40, 200, 60};
    const std::vector<int> blue{60, 120, 220};
    const std::string made = TempDir::read(movie("rotated.mp4"));
    const std::string rightQuarter = matrixBytes({0, 0x10000, 0, -0x10000, 0, 0, 64 << 16, 0, 0x40000000});
    const size_t at = made.find(rightQuarter);
    ASSERT_NE(at, std::string::npos);
    struct Case {
        std::vector<int32_t> matrix;
        int turns;
        uint32_t width;
        uint32_t height;
        // Where the colours are, as fractions of the picture shown.
        std::vector<std::pair<double, double>> where;
        std::vector<std::vector<int>> colours;
    };
    const Case cases[] = {
        {{0, 0x10000, 0, -0x10000, 0, 0, 64 << 16, 0, 0x40000000}, 1, 64, 36,
         {{0.5, 0.2}, {0.2, 0.8}, {0.8, 0.8}}, {red, green, blue}},
        {{-0x10000, 0, 0, 0, -0x10000, 0, 36 << 16, 64 << 16, 0x40000000}, 2, 36, 64,
         {{0.8, 0.5}, {0.2, 0.2}, {0.2, 0.8}}, {red, green, blue}},
        {{0, -0x10000, 0, 0x10000, 0, 0, 0, 36 << 16, 0x40000000}, 3, 64, 36,
         {{0.5, 0.8}, {0.8, 0.2}, {0.2, 0.2}}, {red, green, blue}},
        {{0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000}, 0, 36, 64,
         {{0.2, 0.5}, {0.8, 0.8}, {0.8, 0.2}}, {red, green, blue}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        std::string file = made;
        file.replace(at, 36, matrixBytes(c.matrix));
        const std::string path = dir.write("turned.mp4", file);
        MovieDecoder decoder;
        std::string reason;
        ASSERT_TRUE(decoder.open(path, reason)) << reason;
        EXPECT_EQ(decoder.quarterTurns(), c.turns);
        EXPECT_EQ(decoder.pictureWidth(), static_cast<int>(c.width));
        EXPECT_EQ(decoder.pictureHeight(), static_cast<int>(c.height));
        MovieReader::Picture picture;
        uint64_t time = 0;
        ASSERT_EQ(decoder.next(picture, time, nullptr, reason), MovieReader::Step::Picture) << reason;
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        for (size_t i = 0; i < c.where.size(); ++i)
            EXPECT_TRUE(nearColour(pixel(picture, static_cast<uint32_t>(c.where[i].first * c.width),
                                         static_cast<uint32_t>(c.where[i].second * c.height)),
                                   c.colours[i]))
                << i;
    }

    MovieDecoder boxed;
    boxed.setPictureBox(32, 100);
    std::string reason;
    ASSERT_TRUE(boxed.open(movie("rotated.mp4"), reason)) << reason;
    MovieReader::Picture picture;
    uint64_t time = 0;
    ASSERT_EQ(boxed.next(picture, time, nullptr, reason), MovieReader::Step::Picture) << reason;
    EXPECT_EQ(picture.width, 32u);
    EXPECT_EQ(picture.height, 18u);
    EXPECT_TRUE(nearColour(pixel(picture, 16, 3), red));
    EXPECT_TRUE(nearColour(pixel(picture, 4, 15), green));
}

// The sound comes stamped with its time on the pictures' time line, one part
// after the other: in the movie whose every second is red with a tone for its
// first half and green in silence for its second, the loud sound is stamped
// within the red halves and the quiet within the green.
TEST(MovieDecoderTest, StampsTheSoundOnThePicturesTimeLine)
{
    MovieDecoder decoder;
    decoder.setSoundOutput(44100, 2);
    std::string reason;
    ASSERT_TRUE(decoder.open(movie("in_step.mp4"), reason)) << reason;
    struct Part {
        uint64_t time;
        size_t frames;
        double loudness;
    };
    std::vector<Part> parts;
    const MovieReader::SoundSink sound = [&parts](const int16_t* samples, size_t frames, uint64_t time) {
        double sum = 0;
        for (size_t i = 0; i < frames * 2; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        parts.push_back(Part{time, frames, std::sqrt(sum / static_cast<double>(frames * 2))});
    };
    MovieReader::Picture picture;
    uint64_t time = 0;
    while (decoder.next(picture, time, sound, reason) == MovieReader::Step::Picture) {
    }
    ASSERT_GT(parts.size(), 20u);
    size_t loud = 0;
    size_t quiet = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (i > 0) {
            const Part& before = parts[i - 1];
            const uint64_t follows = before.time + before.frames * 1000000 / 44100;
            EXPECT_NEAR(static_cast<double>(part.time), static_cast<double>(follows), 1000.0) << i;
        }
        // Away from the changes (the sound's own coding blurs them a little).
        const uint64_t middle = part.time + part.frames * 500000 / 44100;
        const uint64_t intoHalf = middle % 500000;
        if (intoHalf < 120000 || intoHalf > 380000)
            continue;
        const bool red = middle % 1000000 < 500000;
        EXPECT_EQ(part.loudness > 3000, red) << part.time << ": " << part.loudness;
        (red ? loud : quiet) += 1;
    }
    EXPECT_GT(loud, 4u);
    EXPECT_GT(quiet, 4u);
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
        EXPECT_EQ(played.last, MovieReader::Step::Failed) << kept;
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
    MovieReader::Picture picture;
    uint64_t time = 0;
    EXPECT_EQ(decoder.next(picture, time, nullptr, reason), MovieReader::Step::Picture);
    stop = true;
    EXPECT_EQ(decoder.next(picture, time, nullptr, reason), MovieReader::Step::Failed);
    EXPECT_EQ(reason, "stopped");
}

// The sound buffer keeps whole parts stamped with their times and plays on
// the movie's clock: nothing before the first clock; what is due at the
// clock, read across the ring's end; sound too late for the clock skipped;
// silence where nothing is due yet (a gap between parts); the clock run on by
// real time between two frames, at most kLeadMicros.
TEST(MovieSoundTest, PlaysWhatIsDueOnTheClock)
{
    // A thousand one-byte frames a second: a frame is a millisecond.
    MovieSound sound(100, 1, 1000);
    std::vector<uint8_t> first(40);
    std::vector<uint8_t> second(40);
    for (uint8_t i = 0; i < 40; ++i) {
        first[i] = static_cast<uint8_t>(1 + i);
        second[i] = static_cast<uint8_t>(101 + i);
    }
    EXPECT_EQ(sound.write(first.data(), first.size(), 0), 40u);         // 0 to 40 ms
    EXPECT_EQ(sound.write(second.data(), second.size(), 40000), 40u);   // 40 to 80 ms
    EXPECT_EQ(sound.write(second.data(), second.size(), 80000), 0u);    // 20 bytes of room: none of it
    EXPECT_EQ(sound.buffered(), 80u);

    std::vector<uint8_t> out(30, 0);
    EXPECT_EQ(sound.read(out.data(), out.size(), 0), 0u);
    sound.setClock(0, 1000000);
    EXPECT_EQ(sound.read(out.data(), out.size(), 1000000), 30u);
    EXPECT_EQ(out, std::vector<uint8_t>(first.begin(), first.begin() + 30));
    EXPECT_EQ(sound.position(), 30000u);

    // The clock moved on to 60 ms: 30 to 60 ms are skipped.
    sound.setClock(60000, 2000000);
    std::vector<uint8_t> some(10, 0);
    EXPECT_EQ(sound.read(some.data(), some.size(), 2000000), 10u);
    EXPECT_EQ(some, std::vector<uint8_t>(second.begin() + 20, second.begin() + 30));
    EXPECT_EQ(sound.position(), 70000u);

    // A part at 200 ms, across the ring's end: at 160 ms (the clock at 150
    // ms, run on by 10 ms) the rest of the earlier part is too late and the
    // new one not yet due.
    const std::vector<uint8_t> third(30, 77);
    EXPECT_EQ(sound.write(third.data(), third.size(), 200000), 30u);
    sound.setClock(150000, 3000000);
    std::fill(out.begin(), out.end(), 0);
    EXPECT_EQ(sound.read(out.data(), out.size(), 3010000), 0u);
    EXPECT_EQ(out, std::vector<uint8_t>(30, 0));
    EXPECT_EQ(sound.buffered(), 30u);
    // Much later by real time the clock runs on by kLeadMicros only (190
    // ms): the part is due within the tolerance and plays.
    EXPECT_EQ(sound.read(out.data(), out.size(), 3500000), 30u);
    EXPECT_EQ(out, third);
    EXPECT_EQ(sound.position(), 230000u);
    EXPECT_EQ(sound.buffered(), 0u);
}
