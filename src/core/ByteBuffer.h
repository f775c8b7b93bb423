#pragma once

#include <cstdint>

// A growable in-memory byte array with a read/write position; the storage of the
// in-memory zip archive.
class ByteBuffer {
public:
    // Seek origins.
    enum { SeekCurrent = 0, SeekSet = 1, SeekEnd = 2 };

    ByteBuffer() = default;
    // A copy of `count` bytes (empty for null bytes or a count of 0).
    ByteBuffer(const void* bytes, int64_t count);
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Copies up to n bytes from the position on and advances past them; returns
    // the count (0 at or past the end).
    int64_t read(void* destination, int64_t n);
    // Writes n bytes at the position, growing the array when they reach past its
    // end; a gap left by a seek past the end reads as zeros. Returns n, or 0 when
    // nothing was written.
    int64_t write(const void* source, int64_t n);
    int64_t tell() const { return position_; }
    int64_t size() const { return size_; }
    // Moves the position (the origins above); returns 0, or -1 without moving for
    // an unknown origin or a position that would be negative.
    int seek(int64_t offset, int origin);
    // Hands the array to the caller, who frees it with delete[]; its size goes to
    // *count. Null when there is no array (count 0) or for a null count.
    uint8_t* release(int64_t* count);

private:
    uint8_t* data_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
};
