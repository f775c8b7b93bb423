#include "platform/host/MovieSound.h"

#include <algorithm>
#include <cstring>

MovieSound::MovieSound(size_t capacityBytes, size_t frameBytes)
    : frameBytes_(std::max<size_t>(frameBytes, 1))
{
    ring_.resize(capacityBytes / frameBytes_ * frameBytes_);
}

size_t MovieSound::write(const uint8_t* data, size_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t room = ring_.size() - size_;
    const size_t kept = std::min(bytes, room) / frameBytes_ * frameBytes_;
    size_t tail = (head_ + size_) % std::max<size_t>(ring_.size(), 1);
    for (size_t done = 0; done < kept;) {
        const size_t part = std::min(kept - done, ring_.size() - tail);
        std::memcpy(ring_.data() + tail, data + done, part);
        done += part;
        tail = (tail + part) % ring_.size();
    }
    size_ += kept;
    return kept;
}

size_t MovieSound::read(uint8_t* out, size_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t taken = std::min(bytes, size_);
    for (size_t done = 0; done < taken;) {
        const size_t part = std::min(taken - done, ring_.size() - head_);
        std::memcpy(out + done, ring_.data() + head_, part);
        done += part;
        head_ = (head_ + part) % ring_.size();
    }
    size_ -= taken;
    return taken;
}

size_t MovieSound::buffered() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return size_;
}
