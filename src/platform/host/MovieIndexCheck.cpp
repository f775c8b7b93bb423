/*
 * Walks the nested boxes of an MP4 file's index and refuses, with a reason, a file whose tables
 * declare more than the limits allow or more entries than their boxes hold. Control goes from
 * check through run to walkFile, which takes the top-level boxes in file order; walkBox then sends
 * a container back through walkChildren and a table to its own checker. The checkers gather what
 * they find in the track begun last, or in a total shared by the fragments. checkTracks judges the
 * sums once the last box was read, because a handler or chunk table may come after the tables that
 * depend on it. File bytes come through one buffer that read refills, and the first reason given
 * is the one reported.
 */
#include "platform/host/MovieIndexCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Packs four characters with the first in the highest byte, the order in which u32 reads a type
// from the file, so the two compare directly: "moov" gives 0x6d6f6f76. The array of five makes
// room for the literal's closing zero and refuses names of another length at compile time.
constexpr uint32_t fourcc(const char (&name)[5])
{
    // The step through uint8_t keeps a character above 0x7f from being sign-extended where char is
    // signed, which would set the bits of the other characters.
    return (static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

// Both the size of one refill and the most a single read may ask for, as a request has to fit in
// the buffer whole.
constexpr size_t kBufferBytes = 64 * 1024;
// Boxes inside boxes: the tables sit five deep (moov, trak, mdia, minf, stbl).
constexpr int kMaxDepth = 12;
// Entries streamed between two looks at the stop flag.
constexpr uint64_t kStopEvery = 4096;

// One track's declarations. As the demuxer does, a table applies to the
// track begun last, wherever it sits.
struct Track {
    // Once set it stays set: a later handler of another type in the same track does not clear it,
    // so the picture limits keep applying.
    bool video = false;  // a handler said so
    // Tells a track known not to be video from one that has said nothing; checkTracks holds the
    // latter to the picture limits too.
    bool handled = false;  // a handler said anything

    // Gathered for sound tracks as well, where the numbers mean nothing; checkTracks looks at them
    // for a video track or one without a handler.
    int64_t width = 0;   // the largest of the header's and the video sample descriptions'
    int64_t height = 0;
    // A maximum and not a sum, since the tables of a track describe the same samples from
    // different sides.
    uint64_t samples = 0;  // the largest count any table declares
    uint64_t chunks = 0;
    uint64_t chunkedSamples = 0;  // samples in the chunk runs before the last one
    // Zero means that no run was read yet; checkChunkRuns raises a first chunk of 0 to 1 to keep
    // that meaning free.
    uint64_t lastRunFirstChunk = 0;
    uint64_t lastRunSamples = 0;
    uint64_t dataBytes = 0;
};

// The state of one pass over one file. Boxes, tracks and totals only grow and nothing resets them,
// so a second check needs a new Walk.
class Walk {
public:
    // Keeps the descriptor and the flag without owning them: both must outlive the walk, and the
    // descriptor is not closed here. A null stop flag means the walk cannot be stopped.
    Walk(int fd, uint64_t fileBytes, uint64_t maxDataBytes, const std::atomic<bool>* stop)
        : fd_(fd), fileBytes_(fileBytes), maxDataBytes_(maxDataBytes), stop_(stop)
    {
    }

    bool run(std::string& reason)
    {
        // The reason is copied on success too, so the caller's string ends up empty then and an
        // older text in it does not survive.
        const bool done = walkFile();
        reason = reason_;
        return done && reason_.empty();
    }

    // The track begun last, also after its box has ended; null before the first. The pointer holds
    // only until walkTrack adds another track, as the vector may then move its elements, so
    // walkBox fetches it anew for each box.
    Track* current() { return tracks_.empty() ? nullptr : &tracks_.back(); }

private:
    // Positions are counted from the start of the file. header makes sure that start, body and end
    // stand in this order, so bodyBytes cannot wrap below zero.
    struct Box {
        uint32_t type = 0;
        uint64_t start = 0;
        uint64_t body = 0;
        uint64_t end = 0;
        uint64_t bodyBytes() const { return end - body; }
    };

    // Returns false so that a check can refuse and leave in one statement.
    bool fail(const std::string& why)
    {
        // The first reason wins. Callers add a general one when an inner read fails, and "stopped"
        // or "it cannot be read" must not be replaced by "its index is damaged".
        if (reason_.empty())
            reason_ = why;
        return false;
    }

    // Whether the stop flag is set (the reason is then "stopped").
    bool stopped()
    {
        if (stop_ == nullptr || !stop_->load(std::memory_order_acquire))
            return false;
        fail("stopped");
        return true;
    }

    // `count` bytes at `at` through the buffer; false past the file's end.
    bool read(uint64_t at, void* out, size_t count)
    {
        // The count is compared with what is left after `at`, not added to it, so a huge offset
        // cannot wrap round and pass.
        if (count > kBufferBytes || at > fileBytes_ || count > fileBytes_ - at)
            return fail("its index is cut short");
        // A request that is not wholly in the buffer refills it from `at` on, even if its first
        // bytes were there. The walk mostly moves forward, so a table of four-byte entries costs
        // one refill for about 16384 of them. The buffer begins empty, which makes the first read
        // fill it.
        if (at < bufferAt_ || at + count > bufferAt_ + buffered_) {
            buffer_.resize(kBufferBytes);
            const size_t wanted = static_cast<size_t>(std::min<uint64_t>(kBufferBytes, fileBytes_ - at));
            size_t got = 0;
            while (got < wanted) {
                // pread takes the offset itself and leaves the descriptor's own position alone, so
                // whoever uses the descriptor next finds it where it was.
                const ssize_t n = ::pread(fd_, buffer_.data() + got, wanted - got, static_cast<off_t>(at + got));
                if (n < 0 && errno == EINTR)
                    continue;
                // An error or an early end stops the filling but is no failure yet: the bytes that
                // did arrive may cover this request, and that is decided below.
                if (n <= 0)
                    break;
                got += static_cast<size_t>(n);
            }
            // Set before the checks that can fail, so that the buffer's description always matches
            // its bytes.
            bufferAt_ = at;
            buffered_ = got;
            // Looked at on each refill, so a walk over slow storage gives up after at most one
            // buffer's worth of reading.
            if (stopped())
                return false;
            if (got < count)
                return fail("it cannot be read");
        }
        std::memcpy(out, buffer_.data() + (at - bufferAt_), count);
        return true;
    }

    bool u8(uint64_t at, uint8_t& value) { return read(at, &value, 1); }

    // The numbers in the file have their highest byte first; building them by shifts gives the
    // same value on any processor. The bytes 0x07 0x80 give 1920.
    bool u16(uint64_t at, uint32_t& value)
    {
        uint8_t b[2];
        if (!read(at, b, 2))
            return false;
        value = (static_cast<uint32_t>(b[0]) << 8) | b[1];
        return true;
    }

    bool u32(uint64_t at, uint32_t& value)
    {
        uint8_t b[4];
        if (!read(at, b, 4))
            return false;
        value = (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                (static_cast<uint32_t>(b[2]) << 8) | b[3];
        return true;
    }

    // Two halves, the high one first. They may come from different refills, which does no harm as
    // each is copied out before the next is read.
    bool u64(uint64_t at, uint64_t& value)
    {
        uint32_t high = 0;
        uint32_t low = 0;
        if (!u32(at, high) || !u32(at + 4, low))
            return false;
        value = (static_cast<uint64_t>(high) << 32) | low;
        return true;
    }

    // Whether all four characters are visible ASCII or a space (0x20 to 0x7e). walkFile uses it to
    // tell a box from stray bytes at the top level; types inside a box are not held to it.
    static bool printable(uint32_t type)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t c = (type >> shift) & 0xff;
            if (c < 0x20 || c > 0x7e)
                return false;
        }
        return true;
    }

    // One box more; false past the limit, or once stopped.
    bool countBox()
    {
        // Counts over the whole file, sample descriptions and skipped boxes included, so a file
        // made of countless empty boxes of 8 bytes ends here.
        if (++boxes_ > MovieIndexCheck::kMaxBoxes)
            return fail("its index has more than " + std::to_string(MovieIndexCheck::kMaxBoxes) + " boxes");
        // Looks at the stop flag once in 4096 boxes, in addition to the look at each refill.
        return (boxes_ % kStopEvery) != 0 || !stopped();
    }

    // The box at `at` within a parent that ends at `limit`. At the top level
    // a box may run past the file's end (a file cut short); inside another
    // it must end within it.
    bool header(uint64_t at, uint64_t limit, bool topLevel, Box& box)
    {
        if (!countBox())
            return false;
        // Callers pass an `at` below `limit`, so the difference does not wrap. A box needs 8 bytes
        // for its size and type.
        if (limit - at < 8)
            return fail(topLevel ? "its index is cut short" : "its index is damaged");
        uint32_t size = 0;
        if (!u32(at, size) || !u32(at + 4, box.type))
            return false;
        box.start = at;
        uint64_t bytes = size;
        box.body = at + 8;
        // A size of 1 says that the true size follows as 64 bits after the type, which makes the
        // header 16 bytes long; a size of 0 says that the box reaches to the end of what holds it.
        if (size == 1) {
            if (limit - at < 16 || !u64(at + 8, bytes))
                return fail(topLevel ? "its index is cut short" : "its index is damaged");
            box.body = at + 16;
        } else if (size == 0) {
            bytes = (topLevel ? std::max(limit, fileBytes_) : limit) - at;
        }
        // A size smaller than its own header would leave the loops in place or send them
        // backwards; this keeps each step at 8 bytes or more. The upper bound keeps the addition
        // below from overflowing.
        if (bytes < box.body - at || bytes > (1ull << 62))
            return fail("its index is damaged");
        box.end = at + bytes;
        if (!topLevel && box.end > limit)
            return fail("its index is damaged");
        return true;
    }

    // Moves `at` past the top-level box there, of a type the demuxer does not
    // know; false where its size is none a box can have, or runs past the
    // file's end.
    bool skipUnknown(uint64_t& at)
    {
        if (!countBox())
            return false;
        uint32_t size = 0;
        if (!u32(at, size))
            return false;
        uint64_t bytes = size;
        uint64_t headerBytes = 8;
        if (size == 1) {
            if (fileBytes_ - at < 16 || !u64(at + 8, bytes))
                return false;
            headerBytes = 16;
        } else if (size == 0) {
            // Zero padding after the index ends here: a size of 0 takes the rest of the file, and
            // the walk finishes normally.
            bytes = fileBytes_ - at;
        }
        if (bytes < headerBytes || bytes > fileBytes_ - at)
            return false;
        at += bytes;
        return true;
    }

    // Goes from box to box by their sizes, so the media data is stepped over and not read. The
    // index may stand before or after it.
    bool walkFile()
    {
        bool movie = false;
        uint64_t indexBytes = 0;
        for (uint64_t at = 0; at < fileBytes_;) {
            if (fileBytes_ - at < 8)
                break;  // trailing bytes
            uint32_t type = 0;
            // The type is looked at before header is called, because header would refuse as damage
            // what may just be padding after the index.
            if (!u32(at + 4, type))
                return false;
            if (!printable(type)) {
                if (!movie)
                    return fail(at == 0 ? "it is not an MP4 movie or its index is missing" : "its index is damaged");
                // Bytes after the index that are no box (padding a tool
                // left): the demuxer skips them by the size they give and
                // reads on, as here, or stops where that size is none a box
                // can have.
                if (!skipUnknown(at)) {
                    // A reason means a failed read, the box limit or a stop, which end the check;
                    // without one the bytes are just no box, and what was gathered so far is
                    // judged.
                    if (!reason_.empty())
                        return false;
                    break;
                }
                continue;
            }
            Box box;
            if (!header(at, fileBytes_, true, box))
                return false;
            const bool index = box.type == fourcc("moov") || box.type == fourcc("moof") ||
                               box.type == fourcc("mfra") || box.type == fourcc("sidx");
            if (box.end > fileBytes_) {
                // Data cut short is found where it ends; an index cut short
                // cannot be read.
                if (index)
                    return fail("its index is cut short");
                break;
            }
            // These hold media or filler and may be as large as the file, so they do not count
            // towards the index size. Other types do, also ones walkBox does not know.
            const bool data = box.type == fourcc("mdat") || box.type == fourcc("free") ||
                              box.type == fourcc("skip") || box.type == fourcc("wide");
            if (!data) {
                // Added up and compared before the box is walked, so an index beyond the limit is
                // refused without reading its tables.
                indexBytes += box.end - box.start;
                if (indexBytes > MovieIndexCheck::kMaxIndexBytes)
                    return fail("its index is larger than " +
                                std::to_string(MovieIndexCheck::kMaxIndexBytes / (1024 * 1024)) + " MB");
            }
            if (box.type == fourcc("moov")) {
                // A second movie box is refused, so the tracks all come from one.
                if (movie)
                    return fail("its index is damaged");
                movie = true;
            }
            if (!walkBox(box, 0))
                return false;
            at = box.end;
        }
        if (!movie)
            return fail("it is not an MP4 movie or its index is missing");
        if (tracks_.empty())
            return fail("its index is cut short or empty");
        return checkTracks();
    }

    // Judges what needs the whole index: the chunk runs, the picture limits for tracks whose
    // handler came after their tables, and the sums over the tracks.
    bool checkTracks()
    {
        // Starts from the samples in fragments, which belong to no entry in tracks_, so the limit
        // covers both kinds together.
        uint64_t samples = fragmentSamples_;
        uint64_t data = 0;
        // Runs starting at chunk 1 with 3 samples and at chunk 5 with 2, over 10 chunks, left 4 x
        // 3 = 12 in chunkedSamples; the last run adds (10 - 5 + 1) x 2 = 12, giving 24.
        for (Track& track : tracks_) {
            // The last chunk run reaches to the last chunk.
            if (track.chunks >= track.lastRunFirstChunk && track.lastRunFirstChunk > 0)
                track.chunkedSamples += (track.chunks - track.lastRunFirstChunk + 1) * track.lastRunSamples;
            track.samples = std::max(track.samples, track.chunkedSamples);
            // A track without a handler is what its descriptions make it: a
            // video one for the demuxer when they name a video format.
            if (track.video || !track.handled) {
                if (!MovieIndexCheck::sizeAllowed(track.width, track.height))
                    return fail(MovieIndexCheck::sizeRefused(track.width, track.height));
                if (track.samples > static_cast<uint64_t>(MovieIndexCheck::kMaxPictures))
                    return tooManyPictures(track.samples);
            }
            samples += track.samples;
            data += track.dataBytes;
        }
        if (samples > static_cast<uint64_t>(MovieIndexCheck::kMaxSamples))
            return tooManySamples(samples);
        // addData held each track to this limit by itself; several tracks below it can still
        // exceed it together.
        if (data > maxDataBytes_)
            return fail("its index declares more data than a movie may have");
        return true;
    }

    bool walkChildren(uint64_t from, uint64_t to, int depth)
    {
        // walkChildren and walkBox call each other, so this bound is what limits the use of the
        // stack when boxes are nested on and on.
        if (depth > kMaxDepth)
            return fail("its index is damaged");
        // An empty body is accepted. header keeps each box within `to`, so a walk without failure
        // ends exactly there.
        for (uint64_t at = from; at < to;) {
            Box box;
            if (!header(at, to, false, box) || !walkBox(box, depth))
                return false;
            at = box.end;
        }
        return true;
    }

    // Containers and the boxes that need no track come first, then the tables that do. A type not
    // named here is accepted unread, as its size was already checked by header.
    bool walkBox(const Box& box, int depth)
    {
        const uint32_t t = box.type;
        if (t == fourcc("moov") || t == fourcc("moof") || t == fourcc("mfra") || t == fourcc("traf") ||
            t == fourcc("mvex") || t == fourcc("udta") || t == fourcc("mdia") || t == fourcc("minf") ||
            t == fourcc("stbl") || t == fourcc("edts") || t == fourcc("dinf"))
            return walkChildren(box.body, box.end, depth + 1);
        if (t == fourcc("meta"))
            return walkMeta(box, depth);
        if (t == fourcc("trak"))
            return walkTrack(box, depth);
        if (t == fourcc("sidx"))
            return checkSidx(box);
        if (t == fourcc("trun"))
            return checkTrun(box);
        if (t == fourcc("tfra"))
            return checkTfra(box);
        // For a list of boxes the entry size is the least one entry can take: 8 bytes for a bare
        // header, 12 with version and flags.
        if (t == fourcc("keys") || t == fourcc("dref"))
            return checkEntries(box, 8, t == fourcc("keys") ? 8 : 12).first;
        Track* track = current();
        if (track == nullptr)
            return true;  // the demuxer takes no table before a track
        if (t == fourcc("tkhd"))
            return readTrackHeader(box, *track);
        if (t == fourcc("hdlr") && insideTrack_ > 0) {
            uint32_t handler = 0;
            if (box.bodyBytes() < 12)
                return fail("its index is damaged");
            if (!u32(box.body + 8, handler))
                return false;
            // The handler type stands after four bytes of version and flags and four more. A
            // metadata handler within the track also lands here, which is why the video mark is
            // only ever added.
            track->handled = true;
            track->video = track->video || handler == fourcc("vide");
            return true;
        }
        if (t == fourcc("stsd"))
            return checkDescriptions(box, *track);
        if (t == fourcc("stsz"))
            return checkSizes(box, *track);
        if (t == fourcc("stz2"))
            return checkCompactSizes(box, *track);
        if (t == fourcc("stts") || t == fourcc("ctts"))
            return checkRuns(box, *track);
        if (t == fourcc("stsc"))
            return checkChunkRuns(box, *track);
        if (t == fourcc("stco") || t == fourcc("co64"))
            return checkChunks(box, t == fourcc("co64") ? 8 : 4, *track);
        if (t == fourcc("stss") || t == fourcc("stps"))
            return checkEntries(box, 8, 4).first;
        if (t == fourcc("elst"))
            return checkEdits(box);
        if (t == fourcc("sbgp"))
            return checkGroups(box);
        if (t == fourcc("saiz") || t == fourcc("senc"))
            return checkEncryption(box, *track);
        if (t == fourcc("saio"))
            return checkOffsets(box);
        return true;
    }

    // A "meta" box is a full box in MP4 files and a plain one in QuickTime's.
    bool walkMeta(const Box& box, int depth)
    {
        // Told apart by the first four bytes: zero is the version and flags of a full box, and the
        // children start after them; anything else is already the size of the first child. A body
        // too short for that word is walked from its start.
        uint32_t first = 0;
        if (box.bodyBytes() >= 4 && !u32(box.body, first))
            return false;
        const uint64_t from = box.body + (box.bodyBytes() >= 4 && first == 0 ? 4 : 0);
        return walkChildren(from, box.end, depth + 1);
    }

    bool walkTrack(const Box& box, int depth)
    {
        // Tested before the track is added, so tracks_ never grows past the limit.
        if (tracks_.size() >= static_cast<size_t>(MovieIndexCheck::kMaxTracks))
            return fail("it has more than " + std::to_string(MovieIndexCheck::kMaxTracks) + " tracks");
        tracks_.emplace_back();
        // A count and not a flag, so that a track box inside another leaves the outer one still
        // marked as open.
        ++insideTrack_;
        const bool walked = walkChildren(box.body, box.end, depth + 1);
        --insideTrack_;
        return walked;
    }

    bool tooManySamples(uint64_t samples)
    {
        return fail("its index declares " + std::to_string(samples) + " samples over its tracks, more than the " +
                    std::to_string(MovieIndexCheck::kMaxSamples) + " a movie may have");
    }

    // A count of samples declared by one table of the track.
    bool declare(Track& track, uint64_t samples)
    {
        track.samples = std::max(track.samples, samples);
        if (track.video && track.samples > static_cast<uint64_t>(MovieIndexCheck::kMaxPictures))
            return tooManyPictures(track.samples);
        if (track.samples > static_cast<uint64_t>(MovieIndexCheck::kMaxSamples))
            return tooManySamples(track.samples);
        return true;
    }

    bool tooManyPictures(uint64_t pictures)
    {
        return fail("its index declares " + std::to_string(pictures) + " pictures in a track, more than the " +
                    std::to_string(MovieIndexCheck::kMaxPictures) + " a movie may have");
    }

    // A full box with an entry count at `countAt` (from the body) followed by
    // entries of `entryBytes`: whether they fit in the box, and the count.
    std::pair<bool, uint64_t> checkEntries(const Box& box, uint64_t countAt, uint64_t entryBytes)
    {
        uint32_t count = 0;
        if (box.bodyBytes() < countAt || !u32(box.body + countAt - 4, count))
            return {fail("its index is damaged"), 0};
        // Widened before multiplying: a 32-bit count times an entry size would wrap in 32 bits and
        // seem to fit.
        if (static_cast<uint64_t>(count) * entryBytes > box.bodyBytes() - countAt)
            return {fail("its index declares more entries than it holds"), 0};
        return {true, count};
    }

    bool readTrackHeader(const Box& box, Track& track)
    {
        uint8_t version = 0;
        if (box.bodyBytes() < 4 || !u8(box.body, version))
            return fail("its index is damaged");
        // Version 1 has two times and a duration of 8 bytes instead of 4, which moves the size 12
        // bytes further on.
        const uint64_t at = box.body + (version == 1 ? 88 : 76);
        uint32_t width = 0;
        uint32_t height = 0;
        if (at + 8 > box.end)
            return fail("its index is damaged");
        if (!u32(at, width) || !u32(at + 4, height))
            return false;
        // The size is stored as 16.16 fixed point, so the shift keeps the whole pixels: 0x07800000
        // becomes 1920.
        track.width = std::max<int64_t>(track.width, width >> 16);
        track.height = std::max<int64_t>(track.height, height >> 16);
        return true;
    }

    // The sample descriptions, each a box; a video one holds its pictures'
    // size 24 bytes into its body (read for every track, used for a video one).
    bool checkDescriptions(const Box& box, Track& track)
    {
        const auto [fits, count] = checkEntries(box, 8, 8);
        if (!fits)
            return false;
        // The entries are boxes of differing lengths, so the loop follows their sizes and ends at
        // the count or at the box's end, whichever comes first.
        uint64_t at = box.body + 8;
        for (uint64_t i = 0; i < count && at < box.end; ++i) {
            Box entry;
            if (!header(at, box.end, false, entry))
                return false;
            // 28 is the end of the two 16-bit sizes at 24 and 26; a shorter description has none
            // and is passed over.
            if (entry.bodyBytes() >= 28) {
                uint32_t width = 0;
                uint32_t height = 0;
                if (!u16(entry.body + 24, width) || !u16(entry.body + 26, height))
                    return false;
                track.width = std::max<int64_t>(track.width, width);
                track.height = std::max<int64_t>(track.height, height);
            }
            at = entry.end;
        }
        return true;
    }

    // Either one size for all samples, with no table after it, or a size of 0 and a table of four
    // bytes a sample. The count is declared first in both cases, as it bounds the loop below.
    bool checkSizes(const Box& box, Track& track)
    {
        uint32_t constant = 0;
        uint32_t count = 0;
        if (box.bodyBytes() < 12 || !u32(box.body + 4, constant) || !u32(box.body + 8, count))
            return fail("its index is damaged");
        if (!declare(track, count))
            return false;
        if (constant != 0) {
            if (constant > MovieIndexCheck::kMaxSampleBytes)
                return sampleTooLarge(constant);
            // With one common size the count is not backed by bytes in the box, so a tiny box can
            // claim a lot; the product is formed in 64 bits and held to the data limit.
            return addData(track, static_cast<uint64_t>(constant) * count);
        }
        if (static_cast<uint64_t>(count) * 4 > box.bodyBytes() - 12)
            return fail("its index declares more entries than it holds");
        uint64_t sum = 0;
        for (uint64_t i = 0; i < count; ++i) {
            uint32_t size = 0;
            if (!u32(box.body + 12 + i * 4, size))
                return false;
            if (size > MovieIndexCheck::kMaxSampleBytes)
                return sampleTooLarge(size);
            sum += size;
            // True after each 4096 entries and not at the first one, so short tables skip the
            // extra look.
            if ((i % kStopEvery) == kStopEvery - 1 && stopped())
                return false;
        }
        return addData(track, sum);
    }

    bool checkCompactSizes(const Box& box, Track& track)
    {
        uint8_t field = 0;
        uint32_t count = 0;
        if (box.bodyBytes() < 12 || !u8(box.body + 7, field) || !u32(box.body + 8, count))
            return fail("its index is damaged");
        if (field != 4 && field != 8 && field != 16)
            return fail("its index is damaged");
        // The field is in bits, so the bytes needed are rounded up: 5 samples of 4 bits are 20
        // bits and take 3 bytes.
        if ((static_cast<uint64_t>(count) * field + 7) / 8 > box.bodyBytes() - 12)
            return fail("its index declares more entries than it holds");
        return declare(track, count);
    }

    bool addData(Track& track, uint64_t bytes)
    {
        track.dataBytes += bytes;
        if (track.dataBytes > maxDataBytes_)
            return fail("its index declares more data than a movie may have");
        return true;
    }

    bool sampleTooLarge(uint32_t bytes)
    {
        return fail("its index declares a sample of " + std::to_string(bytes) + " bytes, more than " +
                    std::to_string(MovieIndexCheck::kMaxSampleBytes / (1024 * 1024)) + " MB");
    }

    // Runs of (sample count, value): the time to sample and the time offset tables.
    bool checkRuns(const Box& box, Track& track)
    {
        const auto [fits, count] = checkEntries(box, 8, 8);
        if (!fits)
            return false;
        // Starts anew for each table: the time table and the offset table run over the same
        // samples and must not be added together.
        uint64_t samples = 0;
        for (uint64_t i = 0; i < count; ++i) {
            uint32_t run = 0;
            if (!u32(box.body + 8 + i * 8, run))
                return false;
            // One entry of 8 bytes can claim billions of samples. Declaring the sum after each run
            // ends the walk at the first one over the limit.
            samples += run;
            if (!declare(track, samples))
                return false;
            if ((i % kStopEvery) == kStopEvery - 1 && stopped())
                return false;
        }
        return true;
    }

    // Runs of chunks holding as many samples each: (first chunk, samples a
    // chunk, description). The last run reaches to the last chunk, known
    // once the chunk table was read (walkTrack).
    bool checkChunkRuns(const Box& box, Track& track)
    {
        const auto [fits, count] = checkEntries(box, 8, 12);
        if (!fits)
            return false;
        for (uint64_t i = 0; i < count; ++i) {
            uint32_t first = 0;
            uint32_t samples = 0;
            if (!u32(box.body + 8 + i * 12, first) || !u32(box.body + 12 + i * 12, samples))
                return false;
            // Chunks are numbered from 1.
            first = std::max<uint32_t>(first, 1);
            if (!declare(track, samples))
                return false;
            // A run is counted when the next one shows where it ended: chunk 1 with 3 samples
            // followed by chunk 5 adds 4 x 3 = 12. A run that does not start later than the one
            // before adds nothing but still takes its place.
            if (track.lastRunFirstChunk > 0 && first > track.lastRunFirstChunk)
                track.chunkedSamples += (first - track.lastRunFirstChunk) * track.lastRunSamples;
            if (!declare(track, track.chunkedSamples))
                return false;
            track.lastRunFirstChunk = first;
            track.lastRunSamples = samples;
            if ((i % kStopEvery) == kStopEvery - 1 && stopped())
                return false;
        }
        return true;
    }

    bool checkChunks(const Box& box, uint64_t entryBytes, Track& track)
    {
        const auto [fits, count] = checkEntries(box, 8, entryBytes);
        if (!fits)
            return false;
        // Kept for checkTracks, which needs it to see how far the last chunk run reaches. The
        // chunks are held to the sample limits as well.
        track.chunks = count;
        return declare(track, count);
    }

    bool checkEdits(const Box& box)
    {
        uint8_t version = 0;
        if (box.bodyBytes() < 8 || !u8(box.body, version))
            return fail("its index is damaged");
        // An edit has a duration and a media time, 8 bytes each in version 1 and 4 in others, and
        // a rate of 4 bytes: 20 or 12 in all.
        const auto [fits, count] = checkEntries(box, 8, version == 1 ? 20 : 12);
        if (!fits)
            return false;
        if (count > static_cast<uint64_t>(MovieIndexCheck::kMaxEdits))
            return fail("its index has " + std::to_string(count) + " edits in a track, more than " +
                        std::to_string(MovieIndexCheck::kMaxEdits));
        return true;
    }

    bool checkGroups(const Box& box)
    {
        uint8_t version = 0;
        if (box.bodyBytes() < 4 || !u8(box.body, version))
            return fail("its index is damaged");
        // Version 1 has one more four-byte field before the count, so its entries begin at 16 and
        // not at 12.
        return checkEntries(box, version == 1 ? 16 : 12, 8).first;
    }

    // Sample encryption: its sizes (one byte each, or none with a default
    // size) and entries (none at all without initialisation vectors), one for
    // each sample.
    bool checkEncryption(const Box& box, Track& track)
    {
        uint32_t flags = 0;
        if (box.bodyBytes() < 4 || !u32(box.body, flags))
            return fail("its index is damaged");
        uint32_t count = 0;
        if (box.type == fourcc("senc")) {
            if (box.bodyBytes() < 8 || !u32(box.body + 4, count))
                return fail("its index is damaged");
            return declare(track, count);
        }
        // The lowest flag adds 8 bytes ahead of the default size, which then sits at 12 and not at
        // 4; the count follows it directly.
        const uint64_t defaultAt = 4 + ((flags & 1) != 0 ? 8 : 0);
        uint8_t defaultSize = 0;
        if (box.bodyBytes() < defaultAt + 5 || !u8(box.body + defaultAt, defaultSize) ||
            !u32(box.body + defaultAt + 1, count))
            return fail("its index is damaged");
        // A default size other than 0 serves all samples and no table follows. The subtraction
        // cannot wrap, as the test above made sure of these bytes.
        if (defaultSize == 0 && count > box.bodyBytes() - defaultAt - 5)
            return fail("its index declares more entries than it holds");
        return declare(track, count);
    }

    bool checkOffsets(const Box& box)
    {
        uint32_t head = 0;
        if (box.bodyBytes() < 4 || !u32(box.body, head))
            return fail("its index is damaged");
        // The same flag as for the sizes puts 8 bytes before the count; the highest byte is the
        // version, which chooses between offsets of 4 and of 8 bytes.
        const uint64_t countAt = 8 + ((head & 1) != 0 ? 8 : 0);
        return checkEntries(box, countAt, (head >> 24) == 0 ? 4 : 8).first;
    }

    // A fragment's run of samples: its count, and per sample the fields its
    // flags name (none at all when the defaults serve).
    bool checkTrun(const Box& box)
    {
        uint32_t flags = 0;
        uint32_t count = 0;
        if (box.bodyBytes() < 8 || !u32(box.body, flags) || !u32(box.body + 4, count))
            return fail("its index is damaged");
        // Two optional fields of four bytes stand between the count and the samples, and four
        // flags from 0x100 to 0x800 each add four bytes a sample. Flags of 0x301 give a head of 12
        // and 8 bytes a sample, so 10 samples need a body of 92.
        const uint64_t head = 8 + ((flags & 0x1) != 0 ? 4 : 0) + ((flags & 0x4) != 0 ? 4 : 0);
        uint64_t perSample = 0;
        for (uint32_t bit = 0x100; bit <= 0x800; bit <<= 1)
            perSample += (flags & bit) != 0 ? 4 : 0;
        if (box.bodyBytes() < head || static_cast<uint64_t>(count) * perSample > box.bodyBytes() - head)
            return fail("its index declares more entries than it holds");
        // Without fields per sample the box's size says nothing about the count, so this total,
        // kept over all fragments, is what bounds it.
        fragmentSamples_ += count;
        if (fragmentSamples_ > static_cast<uint64_t>(MovieIndexCheck::kMaxSamples))
            return tooManySamples(fragmentSamples_);
        return true;
    }

    bool checkTfra(const Box& box)
    {
        uint8_t version = 0;
        uint32_t lengths = 0;
        if (box.bodyBytes() < 16 || !u8(box.body, version) || !u32(box.body + 8, lengths))
            return fail("its index is damaged");
        // Three lengths of two bits each, stored less one, follow the time and offset: version 0
        // with all of them 0 takes 8 + 1 + 1 + 1 = 11 bytes an entry, with all of them 3 it takes
        // 20.
        const uint64_t entry = (version == 1 ? 16 : 8) + ((lengths >> 4) & 3) + 1 + ((lengths >> 2) & 3) + 1 +
                               (lengths & 3) + 1;
        return checkEntries(box, 16, entry).first;
    }

    bool checkSidx(const Box& box)
    {
        uint8_t version = 0;
        if (box.bodyBytes() < 4 || !u8(box.body, version))
            return fail("its index is damaged");
        const uint64_t countAt = version == 0 ? 20 : 28;  // the count is the low half of that word
        uint32_t count = 0;
        if (box.bodyBytes() < countAt + 4 || !u32(box.body + countAt, count))
            return fail("its index is damaged");
        // The mask drops the reserved upper half of the word; each reference takes 12 bytes.
        if (static_cast<uint64_t>(count & 0xffff) * 12 > box.bodyBytes() - countAt - 4)
            return fail("its index declares more entries than it holds");
        return true;
    }

    const int fd_;
    const uint64_t fileBytes_;
    const uint64_t maxDataBytes_;
    const std::atomic<bool>* stop_;
    std::vector<uint8_t> buffer_;
    uint64_t bufferAt_ = 0;
    size_t buffered_ = 0;
    std::string reason_;
    int boxes_ = 0;
    std::vector<Track> tracks_;
    int insideTrack_ = 0;  // a handler outside a track (the movie's metadata) names no track
    uint64_t fragmentSamples_ = 0;
};

} // namespace

// The sides are compared before the product is formed, so huge values are refused without
// overflowing it. Zero is allowed, as a track without any declared size has it.
bool MovieIndexCheck::sizeAllowed(int64_t width, int64_t height)
{
    return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

std::string MovieIndexCheck::sizeRefused(int64_t width, int64_t height)
{
    return "its pictures are " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
           std::to_string(kMaxSide) + " a side or " + std::to_string(kMaxPixels) + " in all";
}

// Reads through `fd` without closing it or moving its position. `fileBytes` is taken as the file's
// length; if the file turns out shorter, the read that misses its bytes fails. On success `reason`
// is left empty.
bool MovieIndexCheck::check(int fd, uint64_t fileBytes, uint64_t maxDataBytes, const std::atomic<bool>* stop,
                            std::string& reason)
{
    Walk walk(fd, fileBytes, maxDataBytes, stop);
    return walk.run(reason);
}
