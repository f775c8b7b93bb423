#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/HostOverlayItem.h"

class MoviePlayback;

// The full-screen movie player: a black modal item over the whole window
// showing the movie (MoviePlayback) as large as fits with its aspect kept,
// its sound through the mixer, and the close button of the house panels (36 x
// 36 points, 6 points from the top right corner, "wiki_close.png"; see
// HouseAdPanel::drawCloseButton). The end is reported once: by
// the close button or the back key (closed by the player), when the movie
// has played to its end, or at once when it cannot be played (one log line
// naming the file and why; not closed by the player).
class HostMoviePlayer : public HostOverlayItem {
public:
    using Ended = std::function<void(bool closedByUser)>;

    // `file` names the movie in the log and the dump; `path` is read. The
    // movie's time starts at `nowMicros`.
    HostMoviePlayer(std::string file, const std::string& path, uint64_t nowMicros, Ended ended);
    ~HostMoviePlayer() override;
    // Puts a player on the host overlay, started at the clock's time (main thread).
    static HostMoviePlayer* play(const std::string& file, const std::string& path, Ended ended);

    void close(bool closedByUser);
    bool isPlaying() const { return playing_; }

    // Black over all the window while it plays.
    bool coversWindow() const override { return playing_; }
    void touch(Touch phase, float x, float y) override;
    void back() override;
    void update(uint64_t nowMicros) override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

private:
    std::string file_;
    std::unique_ptr<MoviePlayback> movie_;
    Ended ended_;
    bool playing_ = true;
    bool pressed_ = false;
    float widthPoints_;
};
