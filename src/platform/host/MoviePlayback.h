#pragma once

#include "platform/host/HostOverlay.h"
#include "platform/host/PngImage.h"

#include <cstdint>
#include <memory>
#include <string>

class MovieSound;
class MovieStream;

// One movie on show, on the game's clock: its pictures decoded ahead by a
// MovieStream, the picture due at each frame's time taken and uploaded to a
// texture, its sound played through the mixer on the same clock (MovieSound),
// so that what is heard matches what is shown. In a run with a fixed step and
// no window on a display, the movie's time starts at the clock's time given
// at creation and each frame waits for the decoder until the picture due is
// certain, so a given game time always shows the same picture; otherwise a
// frame never waits: the movie's time starts once its file is open (the
// first movie of a run also opens the movie module) and each frame shows the
// newest picture decoded in time. Main thread.
class MoviePlayback {
public:
    enum class State { Playing, Ended, Failed };
    // Seconds of sound buffered ahead at most.
    static constexpr int kSoundSeconds = 2;

    MoviePlayback(const std::string& path, uint64_t startMicros);
    ~MoviePlayback();
    MoviePlayback(const MoviePlayback&) = delete;
    MoviePlayback& operator=(const MoviePlayback&) = delete;

    // Moves the movie to the clock's time `nowMicros`: Ended once its last
    // picture has ended, Failed (reason()) as soon as the decoder gave up.
    State update(uint64_t nowMicros);
    const std::string& reason() const { return reason_; }
    // Stops decoding and the sound at once; the picture on show stays.
    void stop();

    // Draws the picture on show centred in the rectangle (window pixels), as
    // large as fits with its aspect kept, over what is below; where it went
    // (empty before the first picture).
    HostOverlay::Rect draw(HostOverlay& overlay, float x, float y, float width, float height);

    uint64_t elapsedMicros() const { return elapsed_; }
    // The time in the movie of the picture on show, and of the sound just
    // after the last of it the mixer took (0 before any).
    uint64_t shownMicros() const { return shownMicros_; }
    uint64_t soundMicros() const;
    // The movie's declared length (0 while unknown).
    uint64_t lengthMicros() const;
    int64_t declaredPictures() const;
    // Pictures taken so far.
    int64_t picturesShown() const { return shownCount_; }

    // Whether frames wait for the decoder (a fixed step without a window on a display).
    static bool followsFixedClock();

private:
    std::shared_ptr<MovieSound> sound_;
    std::unique_ptr<MovieStream> stream_;
    uint64_t start_;
    uint64_t elapsed_ = 0;
    State state_ = State::Playing;
    std::string reason_;
    PngImage shown_;
    bool fresh_ = false;
    int64_t shownCount_ = 0;
    uint64_t shownMicros_ = 0;
};
