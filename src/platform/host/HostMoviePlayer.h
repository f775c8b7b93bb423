#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host/HostOverlay.h"

// The movie stand-in: a black modal item over the whole window with the close
// button (36 x 36 points, 6 points from the top right corner) for one second;
// nothing is decoded. The end is reported once: by the close button or the
// back key (closed by the player) or when the second has passed.
class HostMoviePlayer : public HostOverlayItem {
public:
    static constexpr uint64_t kLengthMicros = 1000000;
    static constexpr float kCloseSide = 36.0f;
    static constexpr float kCloseMargin = 6.0f;

    using Ended = std::function<void(bool closedByUser)>;

    HostMoviePlayer(std::string file, uint64_t nowMicros, Ended ended);
    // Puts a player on the host overlay (main thread).
    static HostMoviePlayer* play(const std::string& file, Ended ended);

    void close(bool closedByUser);
    bool isPlaying() const { return playing_; }

    void touch(Touch phase, float x, float y) override;
    void back() override;
    void update(uint64_t nowMicros) override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

private:
    std::string file_;
    uint64_t startedAt_;
    Ended ended_;
    bool playing_ = true;
    bool pressed_ = false;
    float widthPoints_;
};
