#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/HostOverlay.h"
#include "platform/host/PngImage.h"

// The movie stand-in: a black modal item over the whole window with the close
// button (36 x 36 points, 6 points from the top right corner). A picture
// sequence ("*.seq": <Sequence fps="10"><Frame file="a_00.png"/>...</Sequence>,
// frames below its folder, at most 600 of at most 2048 x 2048, fps clamped to
// 1-60) plays letterboxed for its length; any other file, or a sequence that
// cannot be read (one log line), is one black second. The end is reported
// once: by the close button or the back key (closed by the player) or when
// the time has passed.
class HostMoviePlayer : public HostOverlayItem {
public:
    static constexpr uint64_t kLengthMicros = 1000000;
    static constexpr float kCloseSide = 36.0f;
    static constexpr float kCloseMargin = 6.0f;

    using Ended = std::function<void(bool closedByUser)>;

    static constexpr size_t kMaxFrames = 600;
    static constexpr uint32_t kMaxFrameSide = 2048;
    static constexpr size_t kMaxSequenceBytes = 256 * 1024;

    // `path`: the file to play (a sequence is read from it); `file` names it.
    HostMoviePlayer(std::string file, uint64_t nowMicros, Ended ended, const std::string& path = std::string());
    ~HostMoviePlayer() override;
    // Puts a player on the host overlay (main thread).
    static HostMoviePlayer* play(const std::string& file, Ended ended, const std::string& path = std::string());
    // Reads a sequence's frame paths and rate; false (nothing kept) when it is
    // not a readable sequence within the limits.
    static bool readSequence(const std::string& path, std::vector<std::string>& frames, int& fps);
    // The same for a sequence's text whose frames lie in `folder` (ending in "/").
    static bool parseSequence(const std::string& text, const std::string& folder, std::vector<std::string>& frames,
                              int& fps);
    uint64_t lengthMicros() const { return lengthMicros_; }

    void close(bool closedByUser);
    bool isPlaying() const { return playing_; }

    void touch(Touch phase, float x, float y) override;
    void back() override;
    void update(uint64_t nowMicros) override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

private:
    std::string file_;
    std::vector<std::string> frames_;
    int fps_ = 1;
    uint64_t lengthMicros_ = kLengthMicros;
    uint64_t now_ = 0;
    size_t shownFrame_ = SIZE_MAX;
    PngImage picture_;
    uint64_t startedAt_;
    Ended ended_;
    bool playing_ = true;
    bool pressed_ = false;
    float widthPoints_;
};
