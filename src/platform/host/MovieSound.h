#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// The sound of the movie on show on its way to the mixer: the decoding thread
// appends samples in the mixer's format, the mixer's thread takes them as it
// plays. Bounded: what does not fit is dropped (whole sample frames), never
// waited for, so neither thread holds the other up; what is missing plays as
// silence.
class MovieSound {
public:
    // `capacityBytes` is rounded down to whole frames of `frameBytes`.
    MovieSound(size_t capacityBytes, size_t frameBytes);

    // Appends what fits; the bytes kept.
    size_t write(const uint8_t* data, size_t bytes);
    // Copies up to `bytes` into `out`; the bytes copied (the rest of `out`
    // is left as it was).
    size_t read(uint8_t* out, size_t bytes);
    size_t buffered() const;
    size_t frameBytes() const { return frameBytes_; }

private:
    mutable std::mutex mutex_;
    std::vector<uint8_t> ring_;
    size_t frameBytes_;
    size_t head_ = 0;  // where the oldest byte is
    size_t size_ = 0;  // bytes held
};
