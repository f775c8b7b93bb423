// The walk of an MP4 file's index before the demuxer sees it, over index
// trees made here box by box: one within the limits, and one for each way a
// few bytes can declare more than a movie may have.
#include "platform/host/MovieIndexCheck.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string u16(uint32_t value)
{
    // High byte first, as MP4 stores numbers; each cast keeps the low 8 bits, so 64 becomes the
    // bytes 0 and 64.
    return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string u32(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string box(const std::string& type, const std::string& body)
{
    // The size counts its own 8-byte header, so an empty body gives a box of size 8.
    return u32(static_cast<uint32_t>(8 + body.size())) + type + body;
}

// A full box's version and flags.
std::string full(uint32_t version = 0, uint32_t flags = 0)
{
    // The version takes the top 8 bits and the flags the lower 24: full(0, 3) gives the bytes 0,
    // 0, 0, 3.
    return u32((version << 24) | flags);
}

std::string handler(const std::string& type)
{
    // The handler type tells a picture track ("vide") from a sound track ("soun"). The last zero
    // byte ends an empty name.
    return box("hdlr", full() + u32(0) + type + std::string(12, '\0') + std::string(1, '\0'));
}

// A track header whose display size is width x height.
std::string trackHeader(uint32_t width, uint32_t height)
{
    // The 72 zero bytes stand for the fields between the flags and the size, matrix included. The
    // size is 16.16 fixed point, so a width of 64 is written as 64 << 16.
    return box("tkhd", full(0, 3) + std::string(72, '\0') + u32(width << 16) + u32(height << 16));
}

// One H.264 sample description of pictures width x height.
std::string descriptions(uint32_t width, uint32_t height)
{
    // The width and height have 16 bits each here, with no fraction, unlike in the track header. A
    // test can therefore set the two sizes apart from each other.
    const std::string entry = std::string(6, '\0') + u16(1) + std::string(16, '\0') + u16(width) + u16(height) +
                              std::string(50, '\0');
    return box("stsd", full() + u32(1) + box("avc1", entry));
}

// The tables of a track of `samples` samples of 100 bytes, in one chunk.
struct Tables {
    // The leading :: is needed because the member hides the function of the same name.
    std::string descriptions = ::descriptions(64, 36);
    // One run of ten samples, each 512 time units long. The ten comes again in the chunk run and
    // the sizes, so a case that changes one table leaves the others at ten.
    std::string times = box("stts", full() + u32(1) + u32(10) + u32(512));
    std::string chunkRuns = box("stsc", full() + u32(1) + u32(1) + u32(10) + u32(1));
    // A sample size other than zero holds for all samples, so no list of sizes follows the count.
    std::string sizes = box("stsz", full() + u32(100) + u32(10));
    std::string chunks = box("stco", full() + u32(1) + u32(48));
    std::string more;  // other boxes of the sample table
};

std::string track(const Tables& tables, const std::string& kind = "vide", std::string header = "",
                  const std::string& extra = "")
{
    // An empty header stands for the default 64 x 36 one. An empty kind, below, leaves the handler
    // box out altogether, and extra goes between the header and the media.
    if (header.empty())
        header = trackHeader(64, 36);
    const std::string table = box("stbl", tables.descriptions + tables.times + tables.chunkRuns + tables.sizes +
                                              tables.chunks + tables.more);
    const std::string media = box("mdia", box("mdhd", full() + std::string(20, '\0')) +
                                              (kind.empty() ? std::string() : handler(kind)) + box("minf", table));
    return box("trak", header + extra + media);
}

std::string file(const std::string& tracks, const std::string& after = "")
{
    // The ftyp box takes 24 bytes and the mdat box 1008, so the index starts at byte 1032. The
    // case that keeps 1100 bytes thus ends 68 bytes into the index, inside its mvhd box.
    return box("ftyp", "isom" + u32(512) + "isomavc1") + box("mdat", std::string(1000, 'x')) +
           box("moov", box("mvhd", full() + std::string(96, '\0')) + tracks) + after;
}

std::string timesOf(uint32_t samples)
{
    // One run is enough to declare any 32-bit number of samples in a box of 24 bytes.
    return box("stts", full() + u32(1) + u32(samples) + u32(512));
}

} // namespace

TEST(MovieIndexCheckTest, RefusesAnIndexThatDeclaresMoreThanAMovieMay)
{
    const uint32_t millions = 5000000;
    struct Case {
        const char* name;
        // A function, so that each file is built only when its turn comes, the one of more than 9
        // MB included.
        std::function<std::string()> make;
        std::string reason;  // empty: accepted
    };
    // Each refused case starts from parts within the limits and changes what its name says, so
    // that the expected reason points to that one check.
    const Case cases[] = {
        {"a movie within the limits", [] { return file(track(Tables()) + track(Tables(), "soun")); }, ""},
        {"sizes of millions of pictures",
         [&] {
             Tables t;
             // With one size for all samples, these 20 bytes declare five million of them without
             // a single entry.
             t.sizes = box("stsz", full() + u32(1) + u32(millions));
             return file(track(t));
         },
         "its index declares 5000000 pictures in a track, more than the 108000 a movie may have"},
        {"times of millions of pictures",
         [&] {
             Tables t;
             t.times = timesOf(millions);
             return file(track(t));
         },
         "5000000 pictures in a track"},
        {"time offsets of millions of pictures",
         [&] {
             Tables t;
             // The runs are added up: 10 + 5000000 gives the 5000010 in the reason, so looking at
             // the first run alone would let this through.
             t.more = box("ctts", full() + u32(2) + u32(10) + u32(0) + u32(millions) + u32(0));
             return file(track(t));
         },
         "5000010 pictures in a track"},
        {"encryption entries of millions of pictures",
         [&] {
             Tables t;
             // A bare count with no entries behind it; the count itself is refused.
             t.more = box("senc", full() + u32(millions));
             return file(track(t));
         },
         "5000000 pictures in a track"},
        {"sound tracks of more samples than all tracks may have",
         [] {
             Tables t;
             // 150000 is above the 108000 allowed for pictures, but these are sound tracks, so it
             // is the sum of the three, 450000, that is refused.
             t.times = timesOf(150000);
             return file(track(t, "soun") + track(t, "soun") + track(t, "soun"));
         },
         "its index declares 450000 samples over its tracks, more than the 400000 a movie may have"},
        {"chunks of billions of sound samples",
         [] {
             Tables t;
             // The count nearly fills 32 bits, and a single chunk of it is already over the limit
             // for all tracks.
             t.chunkRuns = box("stsc", full() + u32(1) + u32(1) + u32(4000000000u) + u32(1));
             return file(track(t, "soun"));
         },
         "samples over its tracks"},
        {"chunk runs over many chunks",
         [] {
             Tables t;
             // A run holds from its first chunk until the next run or the last chunk. This single
             // one covers all 500 chunks, which makes 500 x 1000 = 500000 samples, though neither
             // number is large by itself.
             t.chunkRuns = box("stsc", full() + u32(1) + u32(1) + u32(1000) + u32(1));
             std::string offsets;
             for (int i = 0; i < 500; ++i)
                 offsets += u32(48);
             t.chunks = box("stco", full() + u32(500) + offsets);
             return file(track(t, "soun"));
         },
         "its index declares 500000 samples"},
        {"fragments of millions of samples",
         [&] {
             // Fragments lie outside the moov box and add samples of their own, so the walk has to
             // go on after the index. With no flags set the trun box needs only its count.
             return file(track(Tables()),
                         box("moof", box("traf", box("tfhd", full() + u32(1)) + box("trun", full() + u32(millions)))));
         },
         "5000000 samples over its tracks"},
        {"a size table longer than its box",
         [] {
             Tables t;
             // A common size of 0 means that a list of 4-byte sizes follows. A thousand need 4000
             // bytes and the box has 40, while the count itself is well within the limits.
             t.sizes = box("stsz", full() + u32(0) + u32(1000) + std::string(40, '\0'));
             return file(track(t));
         },
         "its index declares more entries than it holds"},
        {"a chunk table longer than its box",
         [] {
             Tables t;
             // Offsets in co64 take 8 bytes each, so the 16 bytes hold two of the 100000 declared.
             t.chunks = box("co64", full() + u32(100000) + std::string(16, '\0'));
             return file(track(t));
         },
         "more entries than it holds"},
        {"data references longer than their box",
         [] { return file(track(Tables(), "vide", "", box("dref", full() + u32(1000000)))); },
         "more entries than it holds"},
        {"metadata keys longer than their box",
         [] { return file(track(Tables()) + box("meta", full() + box("keys", full() + u32(30000000)))); },
         "more entries than it holds"},
        {"a table after its track: the demuxer gives it to that track",
         [&] { return file(track(Tables()) + box("udta", box("stsz", full() + u32(1) + u32(millions)))); },
         "5000000 pictures in a track"},
        {"a sample larger than a movie's",
         [] {
             Tables t;
             // 20 << 20 is the 20971520 in the reason; ten such samples are few, so the size of
             // one decides.
             t.sizes = box("stsz", full() + u32(20u << 20) + u32(10));
             return file(track(t));
         },
         "its index declares a sample of 20971520 bytes, more than 16 MB"},
        {"samples of more data than a movie file holds",
         [] {
             Tables t;
             t.times = timesOf(100000);
             // Both numbers pass alone: a sample of exactly 16 MB is not more than 16 MB, and
             // 100000 is below 108000. Only their product, 1600000 MB, is too much, and it does
             // not fit in 32 bits.
             t.sizes = box("stsz", full() + u32(16u << 20) + u32(100000));
             return file(track(t));
         },
         "its index declares more data than a movie may have"},
        {"more tracks than a movie may have",
         [] {
             std::string tracks;
             // One track over the limit; with ten samples each, the 170 in all stay far below the
             // sample limit.
             for (int i = 0; i < 17; ++i)
                 tracks += track(Tables(), "soun");
             return file(tracks);
         },
         "it has more than 16 tracks"},
        {"more edits than a track may have",
         [] { return file(track(Tables(), "vide", "", box("edts", box("elst", full() + u32(65) + std::string(65 * 12, '\0'))))); },
         "its index has 65 edits in a track, more than 64"},
        {"pictures larger than a movie's",
         [] {
             Tables t;
             // Only the sample description is changed, while the track header still says 64 x 36;
             // the case after this does the reverse. Both places must be checked.
             t.descriptions = descriptions(8192, 8192);
             return file(track(t));
         },
         "its pictures are 8192 x 8192 pixels, more than 4096 a side or 8847360 in all"},
        {"a track header of a larger size", [] { return file(track(Tables(), "vide", trackHeader(5000, 100))); },
         "its pictures are 5000 x 100 pixels"},
        {"pictures of a track that names no handler",
         [] {
             Tables t;
             // Each side is just within 4096, but 4096 x 4096 = 16777216 is over the 8847360
             // allowed in all. The size counts even though no handler says that this is a picture
             // track.
             t.descriptions = descriptions(4096, 4096);
             return file(track(t, ""));
         },
         "its pictures are 4096 x 4096 pixels"},
        {"more boxes than an index may have",
         [] {
             std::string many;
             // Empty boxes take 8 bytes each, 560000 in all, so the index stays under 8 MB and the
             // number of boxes is what refuses it.
             for (int i = 0; i < 70000; ++i)
                 many += box("free", "");
             return file(track(Tables()) + box("udta", many));
         },
         "its index has more than 65536 boxes"},
        {"an index larger than 8 MB", [] { return file(track(Tables()) + box("uuid", std::string(9 << 20, '\0'))); },
         "its index is larger than 8 MB"},
        {"a box that runs past the one it is in",
         [] { return file(box("trak", u32(400) + "tkhd" + std::string(20, '\0'))); }, "its index is damaged"},
        {"an index cut short", [] { return file(track(Tables())).substr(0, 1100); }, "its index is cut short"},
        {"no index", [] { return box("ftyp", "isom") + box("mdat", std::string(100, 'x')); },
         "it is not an MP4 movie or its index is missing"},
        // Bytes after the index that are no box (zeros a tool padded the
        // file with) are skipped as the demuxer skips them, by the size they
        // give, or end the walk where that size is none a box can have.
        {"eight zero bytes after the index", [] { return file(track(Tables()), std::string(8, '\0')); }, ""},
        {"sixteen zero bytes after the index", [] { return file(track(Tables()), std::string(16, '\0')); }, ""},
        {"a size no box has after the index",
         [&] {
             // A size of 3 is less than a box's own 8-byte header, so there is no next box to step
             // to. The walk ends there and the movie is accepted, the fragment behind it
             // uncounted.
             return file(track(Tables()), u32(3) + std::string(4, '\x01') +
                                              box("moof", box("traf", box("trun", full() + u32(millions)))));
         },
         ""},
        {"fragments behind bytes that are no box",
         [&] {
             // Here the size of 12 covers exactly these bytes, so the walk steps over them and
             // must still count the fragment that follows.
             return file(track(Tables()), u32(12) + std::string(8, '\x01') +
                                              box("moof", box("traf", box("trun", full() + u32(millions)))));
         },
         "5000000 samples over its tracks"},
        {"bytes that are no box before the index",
         [] { return box("ftyp", "isom") + u32(12) + std::string(8, '\0') + file(track(Tables())); },
         "its index is damaged"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("movie.mp4", c.make());
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string reason;
        // Seeking to the end gives the file's size but leaves the descriptor's offset there, so
        // the check cannot count on starting at the front.
        const bool accepted =
            MovieIndexCheck::check(fd, static_cast<uint64_t>(::lseek(fd, 0, SEEK_END)), 512ull << 20, nullptr, reason);
        ::close(fd);
        // An empty expected reason means accepted. The search below then matches whatever the
        // reason is, so it only tests the refused cases, where part of the message is enough.
        EXPECT_EQ(accepted, c.reason.empty()) << c.name << ": " << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }

    // A stop flag set before the walk ends it.
    const std::string path = dir.write("movie.mp4", file(track(Tables())));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The movie is within the limits, so only the flag can make the check refuse it. The cases
    // above pass null instead, which means no flag.
    std::atomic<bool> stop{true};
    std::string reason;
    EXPECT_FALSE(MovieIndexCheck::check(fd, static_cast<uint64_t>(::lseek(fd, 0, SEEK_END)), 512ull << 20, &stop, reason));
    EXPECT_EQ(reason, "stopped");
    ::close(fd);
}
