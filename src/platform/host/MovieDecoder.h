#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class PngImage;

// Reads a movie file with FFmpeg's libraries: H.264 pictures, converted to
// RGBA and made smaller where they exceed the picture box (at most
// kMaxPictureSide pixels a side; the display aspect kept), and its AAC sound
// resampled to the mixer's format. The file is
// outside input: only MP4 (QuickTime family) files with H.264 video are
// read, opened by this class itself (a regular file of at most kMaxFileBytes)
// and read through its own reader, so the demuxer can open no other file and
// no address; probing is bounded, and pictures larger than kMaxSide a side
// or kMaxPixels in all, more than kMaxPictures pictures or a running time
// beyond kMaxMicros are refused. A stop flag, checked by every read and by
// the demuxer's loops, makes a read give up at once. One thread at a time.
class MovieDecoder {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr int64_t kMaxPixels = 4096 * 2160;
    static constexpr int kMaxPictureSide = 2048;
    static constexpr uint64_t kMaxFileBytes = 512ull * 1024 * 1024;
    static constexpr uint64_t kMaxMicros = 30ull * 60 * 1000000;
    static constexpr int64_t kMaxPictures = 30 * 60 * 60;

    // Interleaved signed 16-bit samples at the rate and channel count given
    // to setSoundOutput; `frames` samples of every channel.
    using SoundSink = std::function<void(const int16_t* samples, size_t frames)>;

    enum class Step { Picture, End, Failed };

    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // The sound's output format; a rate of 0 (the default) leaves the sound
    // undecoded. Before open.
    void setSoundOutput(int rate, int channels);
    // The largest pictures to give, in pixels (the window they are shown in);
    // larger ones are scaled down to fit. Before open.
    void setPictureBox(int width, int height);
    // A flag another thread sets to make reads give up (AVERROR_EXIT). Before open.
    void setStopFlag(const std::atomic<bool>* stop);

    // False, with a short reason for the log, when the file is not a movie
    // this decoder plays.
    bool open(const std::string& path, std::string& reason);

    // The size the pictures come in (before the first picture: the stream's
    // declared size fitted as the pictures will be).
    int pictureWidth() const;
    int pictureHeight() const;
    bool hasSound() const;
    // The number of pictures the file declares, 0 when it does not say.
    int64_t declaredPictures() const;
    // The running time the file declares, 0 when it does not say.
    uint64_t declaredMicros() const;

    // Reads on to the next picture, handing the sound decoded on the way to
    // `sound`. Picture: `picture` holds it (its pixel buffer reused when large
    // enough) and `timeMicros` its time from the start. End: no more pictures;
    // `timeMicros` is when the last one ends. Failed: `reason` says why (cut
    // short, damaged, stopped); the pictures before it were good.
    Step next(PngImage& picture, uint64_t& timeMicros, const SoundSink& sound, std::string& reason);

private:
    struct State;
    std::unique_ptr<State> state_;
};
