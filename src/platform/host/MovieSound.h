#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

// The sound of the movie on show on its way to the mixer, played on the
// movie's clock: the decoding thread appends samples stamped with their time
// in the movie, the main thread tells the movie's time at each frame
// (setClock), and the mixer's thread takes, at each of its turns, the sound
// of the movie's time at that moment (the last time told, run on by real time
// for at most kLeadMicros). Sound that comes too late for the clock is
// skipped, sound ahead of it waits (silence meanwhile), so that what plays
// stays within kToleranceMicros of the clock and the pictures shown on it,
// however the frames and the mixer's turns fall. Before the first clock
// nothing plays.
//
// Bounded: a part that does not fit whole is dropped (the clock plays silence
// in its place, the rest keeps its time), never waited for, so neither
// thread holds the other up.
class MovieSound {
public:
    static constexpr uint64_t kToleranceMicros = 20000;
    static constexpr uint64_t kLeadMicros = 40000;

    // `capacityBytes` is rounded down to whole frames of `frameBytes`; `rate`
    // is the frames a second.
    MovieSound(size_t capacityBytes, size_t frameBytes, int rate);

    // Appends what fits whole, the first frame at `timeMicros` into the
    // movie; the bytes kept (whole frames, or 0).
    size_t write(const uint8_t* data, size_t bytes, uint64_t timeMicros);
    // The movie's time is `movieMicros` at `nowMicros` (HostClock::steadyMicros).
    void setClock(uint64_t movieMicros, uint64_t nowMicros);
    // Fills `out` with the sound due from the clock's time at `nowMicros` on:
    // the bytes of sound copied in (the rest of `out`, where nothing is due,
    // is left as it was).
    size_t read(uint8_t* out, size_t bytes, uint64_t nowMicros);
    // The movie's time just after the last sample read (0 before one).
    uint64_t position() const;
    size_t buffered() const;
    size_t frameBytes() const { return frameBytes_; }

private:
    // A run of frames of consecutive times, of which `used` were read.
    struct Part {
        uint64_t start = 0;
        size_t frames = 0;
        size_t used = 0;
    };
    uint64_t timeOf(const Part& part, size_t frame) const;
    // Drops `frames` from the front of the oldest part.
    void consume(size_t frames);

    mutable std::mutex mutex_;
    std::vector<uint8_t> ring_;
    const size_t frameBytes_;
    const uint64_t rate_;
    size_t head_ = 0;  // where the oldest byte is
    size_t size_ = 0;  // bytes held
    std::deque<Part> parts_;
    bool clocked_ = false;
    uint64_t clockMovie_ = 0;
    uint64_t clockNow_ = 0;
    uint64_t position_ = 0;
};
