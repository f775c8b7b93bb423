#pragma once

#include "platform/host/MovieIndexCheck.h"
#include "platform/host/MovieReader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// Reads a movie file with FFmpeg's libraries (the movie module's reader):
// H.264 pictures, converted to RGBA, turned as the file says they are shown
// (quarter turns) and made smaller where they exceed the picture box (at most
// kMaxPictureSide pixels a side; the display aspect kept), and its AAC sound
// resampled to the mixer's format and stamped with its time. The file is
// outside input: only MP4 (QuickTime family) files with H.264 video are read,
// opened by this class itself (a regular file of at most kMaxFileBytes) and
// read through its own reader, so the demuxer can open no other file and no
// address. What the file's index declares is bounded before the demuxer sees
// it (MovieIndexCheck); only the video stream that plays and its sound are
// probed and decoded, the others discarded unread; pictures larger than
// MovieIndexCheck::kMaxSide a side or kMaxPixels in all, more than
// kMaxPictures pictures or a running time beyond kMaxMicros are refused. A
// stop flag, checked by every read, by the index walk and by the demuxer's
// loops, makes opening and reading give up at once. One thread at a time.
class MovieDecoder final : public MovieReader {
public:
    static constexpr int64_t kMaxPixels = MovieIndexCheck::kMaxPixels;
    static constexpr int kMaxPictureSide = 2048;
    static constexpr uint64_t kMaxFileBytes = 512ull * 1024 * 1024;
    static constexpr uint64_t kMaxMicros = 30ull * 60 * 1000000;
    static constexpr int64_t kMaxPictures = MovieIndexCheck::kMaxPictures;

    MovieDecoder();
    ~MovieDecoder() override;
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    void setSoundOutput(int rate, int channels) override;
    void setPictureBox(int width, int height) override;
    void setStopFlag(const std::atomic<bool>* stop) override;
    bool open(const std::string& path, std::string& reason) override;
    int64_t declaredPictures() const override;
    uint64_t declaredMicros() const override;
    Step next(Picture& picture, uint64_t& timeMicros, const SoundSink& sound, std::string& reason) override;

    // The size the pictures come in, turned as the movie is to be shown
    // (before the first picture: the declared size fitted as the pictures
    // will be).
    int pictureWidth() const;
    int pictureHeight() const;
    bool hasSound() const;

    // The quarter turns to the right the pictures are shown with (0 to 3).
    int quarterTurns() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
