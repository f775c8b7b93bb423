#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// What an MP4 file's index declares, read from its box tree before the
// demuxer sees the file. The demuxer builds its whole sample index from the
// index's tables while it opens a file, in memory and time that follow what
// the tables declare, not what the file holds: a few kilobytes can declare
// millions of pictures, or tracks of pictures far larger than a movie may
// have. This walk reads box headers and the tables' counts through a small
// buffer (a bounded number of boxes and bytes, nothing kept) and refuses a
// file that declares more than a movie this game plays may have:
// - more than kMaxTracks tracks, more than kMaxBoxes boxes, an index (all
//   but the media data) larger than kMaxIndexBytes;
// - a table that declares more entries than its box holds;
// - more than kMaxPictures pictures in a video track or kMaxSamples samples
//   over all tracks and fragments, counted by every table that sets how many
//   samples the demuxer makes (sizes, times, time offsets, chunk runs,
//   encryption entries, fragment runs), the largest count winning;
// - a sample larger than kMaxSampleBytes, or samples of more than the
//   largest movie file in all; more than kMaxEdits edits in a track;
// - a video track whose pictures (its header's size or any sample
//   description's) are more than kMaxSide a side or kMaxPixels in all.
// Together these keep the demuxer's index within a few tens of megabytes.
// A stop flag set by another thread makes the walk give up.
class MovieIndexCheck {
public:
    static constexpr int kMaxTracks = 16;
    static constexpr int kMaxBoxes = 65536;
    static constexpr uint64_t kMaxIndexBytes = 8ull * 1024 * 1024;
    static constexpr int64_t kMaxPictures = 30 * 60 * 60;
    static constexpr int64_t kMaxSamples = 400000;
    static constexpr uint32_t kMaxSampleBytes = 16u * 1024 * 1024;
    static constexpr int kMaxEdits = 64;
    static constexpr int kMaxSide = 4096;
    static constexpr int64_t kMaxPixels = 4096 * 2160;

    // Whether a picture of that size is within the limits.
    static bool sizeAllowed(int64_t width, int64_t height);
    // The log's clause for a picture size beyond them.
    static std::string sizeRefused(int64_t width, int64_t height);

    // Walks the file open at `fd`, `fileBytes` long, whose samples may come
    // to `maxDataBytes` in all. False, with a short reason for the log, when
    // it declares more than a movie may, is not an MP4 movie, or its index
    // is damaged or cut short; "stopped" when `stop` was set.
    static bool check(int fd, uint64_t fileBytes, uint64_t maxDataBytes, const std::atomic<bool>* stop,
                      std::string& reason);
};
