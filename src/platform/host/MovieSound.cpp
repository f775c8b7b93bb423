/*
 * Keeps the sound as raw bytes in a ring, beside a queue of parts that records which movie times
 * those bytes stand for. write appends to both and read takes from the front of both, so the
 * unread frames of the parts together always match the bytes in size_. read compares the time of
 * the oldest unread frame with the clock told by setClock, then skips, leaves silence or copies.
 * One mutex guards this shared state, and consume expects its caller to hold it.
 */
#include "platform/host/MovieSound.h"

#include <algorithm>
#include <cstring>

namespace {

// Parts whose times do not follow on from each other (gaps, dropped parts).
constexpr size_t kMaxParts = 256;
// A part that starts this close to where the last one ends continues it.
constexpr uint64_t kJoinMicros = 1000;

} // namespace

MovieSound::MovieSound(size_t capacityBytes, size_t frameBytes, int rate)
    : frameBytes_(std::max<size_t>(frameBytes, 1)), rate_(static_cast<uint64_t>(std::max(rate, 1)))
{
    // Whole frames only, so that no frame is split where the ring wraps: 1001 bytes with frames of
    // 4 give a ring of 1000.
    ring_.resize(capacityBytes / frameBytes_ * frameBytes_);
}

uint64_t MovieSound::timeOf(const Part& part, size_t frame) const
{
    return part.start + static_cast<uint64_t>(frame) * 1000000 / rate_;
}

size_t MovieSound::write(const uint8_t* data, size_t bytes, uint64_t timeMicros)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t frames = bytes / frameBytes_;
    const size_t kept = frames * frameBytes_;
    // A refused block has changed nothing, here or at the kMaxParts check, so ring and parts stay
    // in step. This also keeps an empty ring from reaching the % below.
    if (frames == 0 || ring_.size() - size_ < kept)
        return 0;
    bool joined = false;
    if (!parts_.empty()) {
        Part& last = parts_.back();
        const uint64_t end = timeOf(last, last.frames);
        // A joined block loses its own stamp: at rate 48000 a part from 0 with 480 frames ends at
        // 10000, so a block stamped 10600 joins it and is timed from 10000.
        if (timeMicros + kJoinMicros >= end && timeMicros <= end + kJoinMicros) {
            last.frames += frames;
            joined = true;
        }
    }
    if (!joined) {
        if (parts_.size() >= kMaxParts)
            return 0;
        parts_.push_back(Part{timeMicros, frames, 0});
    }
    size_t tail = (head_ + size_) % ring_.size();
    for (size_t done = 0; done < kept;) {
        const size_t part = std::min(kept - done, ring_.size() - tail);
        std::memcpy(ring_.data() + tail, data + done, part);
        done += part;
        tail = (tail + part) % ring_.size();
    }
    size_ += kept;
    return kept;
}

void MovieSound::setClock(uint64_t movieMicros, uint64_t nowMicros)
{
    std::lock_guard<std::mutex> lock(mutex_);
    clocked_ = true;
    clockMovie_ = movieMicros;
    clockNow_ = nowMicros;
}

void MovieSound::consume(size_t frames)
{
    Part& part = parts_.front();
    head_ = (head_ + frames * frameBytes_) % ring_.size();
    size_ -= frames * frameBytes_;
    part.used += frames;
    if (part.used >= part.frames)
        parts_.pop_front();
}

size_t MovieSound::read(uint8_t* out, size_t bytes, uint64_t nowMicros)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!clocked_)
        return 0;
    const uint64_t ran = nowMicros > clockNow_ ? nowMicros - clockNow_ : 0;
    // With the clock at 1000000 told at 5000000, a read at 5060000 starts from 1040000, as the
    // 60000 gone by are cut to kLeadMicros.
    const uint64_t start = clockMovie_ + std::min(ran, kLeadMicros);
    const size_t frames = bytes / frameBytes_;
    size_t copied = 0;
    size_t at = 0;
    while (at < frames && !parts_.empty()) {
        const Part& part = parts_.front();
        const uint64_t due = start + static_cast<uint64_t>(at) * 1000000 / rate_;
        const uint64_t next = timeOf(part, part.used);
        const size_t left = part.frames - part.used;
        if (next + kToleranceMicros < due) {
            // Too late for the clock: skipped.
            const size_t late = static_cast<size_t>((due - next) * rate_ / 1000000);
            // Skips up to the due time itself: 50000 late at rate 48000 is 2400 frames. At least 1
            // keeps the loop moving when a low rate makes the division give 0.
            consume(std::clamp<size_t>(late, 1, left));
            continue;
        }
        if (next > due + kToleranceMicros) {
            // Not yet due: silence until it is.
            const size_t early = static_cast<size_t>((next - due) * rate_ / 1000000);
            at += std::clamp<size_t>(early, 1, frames - at);
            continue;
        }
        const size_t count = std::min(left, frames - at);
        uint8_t* to = out + at * frameBytes_;
        size_t source = head_;
        for (size_t remaining = count * frameBytes_; remaining > 0;) {
            const size_t length = std::min(remaining, ring_.size() - source);
            std::memcpy(to, ring_.data() + source, length);
            to += length;
            remaining -= length;
            source = (source + length) % ring_.size();
        }
        position_ = next + static_cast<uint64_t>(count) * 1000000 / rate_;
        consume(count);
        at += count;
        copied += count;
    }
    return copied * frameBytes_;
}

uint64_t MovieSound::position() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
}

size_t MovieSound::buffered() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return size_;
}
