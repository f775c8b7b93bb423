/*
 * Keeps one heap array with its size and a single position shared by reading and writing. `seek`
 * only moves that position, even past the end, and the array grows when a later `write` needs the
 * room. Growth allocates exactly the new size and copies the old content, so many small appends
 * copy repeatedly. `release` gives the array away and leaves an empty buffer that can be used
 * again.
 */
#include "core/ByteBuffer.h"

#include <cstring>
#include <new>

ByteBuffer::ByteBuffer(const void* bytes, int64_t count)
{
    if (bytes == nullptr || count <= 0)
        return;
    // A failed allocation leaves the buffer empty instead of throwing, so a caller can detect it
    // by comparing `size()` with the count it passed.
    data_ = new (std::nothrow) uint8_t[static_cast<size_t>(count)];
    if (data_ == nullptr)
        return;
    std::memcpy(data_, bytes, static_cast<size_t>(count));
    size_ = count;
}

ByteBuffer::~ByteBuffer()
{
    delete[] data_;
}

int64_t ByteBuffer::read(void* destination, int64_t n)
{
    // The position may lie past the end after a seek, so this test also keeps the remaining count
    // positive.
    if (destination == nullptr || n <= 0 || position_ >= size_)
        return 0;
    int64_t count = size_ - position_;
    if (n < count)
        count = n;
    std::memcpy(destination, data_ + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int64_t ByteBuffer::write(const void* source, int64_t n)
{
    if (source == nullptr || n <= 0)
        return 0;
    int64_t end = 0;
    if (__builtin_add_overflow(position_, n, &end))
        return 0;
    // With 4 bytes held and the position at 6, writing 2 gives an end of 8: four bytes are kept,
    // two are zeroed and the new ones start at 6.
    if (end > size_) {
        uint8_t* grown = new (std::nothrow) uint8_t[static_cast<size_t>(end)];
        // Nothing has been changed yet, so a failed growth keeps the old bytes, size and position.
        if (grown == nullptr)
            return 0;
        // Keep the old bytes before the position; a gap after the old end is zeroed.
        int64_t kept = position_ < size_ ? position_ : size_;
        if (kept > 0)
            std::memcpy(grown, data_, static_cast<size_t>(kept));
        if (position_ > kept)
            std::memset(grown + kept, 0, static_cast<size_t>(position_ - kept));
        std::memcpy(grown + position_, source, static_cast<size_t>(n));
        // The old array is freed only after the source is copied, since the source may point into
        // it.
        delete[] data_;
        data_ = grown;
        size_ = end;
    } else {
        std::memcpy(data_ + position_, source, static_cast<size_t>(n));
    }
    position_ = end;
    return n;
}

int ByteBuffer::seek(int64_t offset, int origin)
{
    int64_t base = 0;
    switch (origin) {
    case SeekCurrent: base = position_; break;
    case SeekSet: base = 0; break;
    case SeekEnd: base = size_; break;
    default: return -1;
    }
    int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        return -1;
    position_ = target;
    return 0;
}

uint8_t* ByteBuffer::release(int64_t* count)
{
    if (count == nullptr)
        return nullptr;
    if (data_ == nullptr) {
        *count = 0;
        return nullptr;
    }
    if (size_ == 0) {
        *count = 0;
        return nullptr;
    }
    uint8_t* out = data_;
    *count = size_;
    // Forgetting the pointer keeps the destructor from freeing memory the caller now owns.
    data_ = nullptr;
    size_ = 0;
    position_ = 0;
    return out;
}
