/*
 * Exercises a growing byte buffer in memory that reads and writes at one shared position, much
 * like a file. A write replaces bytes from that position on and grows the buffer only where it
 * passes the end. Seeking moves the position alone, and a refused seek returns -1 and leaves it
 * where it was.
 */
#include "core/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(ByteBuffer, OverwriteAndGrow)
{
    ByteBuffer buffer;
    const uint8_t first[4] = {1, 2, 3, 4};
    const uint8_t second[4] = {5, 6, 7, 8};
    EXPECT_EQ(buffer.write(first, 4), 4);
    EXPECT_EQ(buffer.seek(2, ByteBuffer::SeekSet), 0);
    // Writing 4 bytes at position 2 replaces two and appends two, so the size becomes 6, not 8.
    EXPECT_EQ(buffer.write(second, 4), 4);
    EXPECT_EQ(buffer.size(), 6);
    EXPECT_EQ(buffer.tell(), 6);

    EXPECT_EQ(buffer.seek(0, ByteBuffer::SeekSet), 0);
    uint8_t out[10] = {};
    EXPECT_EQ(buffer.read(out, 10), 6);
    const uint8_t want[6] = {1, 2, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(out, want, 6), 0);
    EXPECT_EQ(buffer.read(out, 1), 0);

    // Overwrite in the middle keeps the size.
    EXPECT_EQ(buffer.seek(-5, ByteBuffer::SeekEnd), 0);
    // The seek went to 6 - 5 = 1, so these two bytes end at position 3.
    EXPECT_EQ(buffer.write(first, 2), 2);
    EXPECT_EQ(buffer.size(), 6);
    EXPECT_EQ(buffer.tell(), 3);
    EXPECT_EQ(buffer.seek(1, ByteBuffer::SeekCurrent), 0);
    EXPECT_EQ(buffer.tell(), 4);
    EXPECT_EQ(buffer.write(nullptr, 2), 0);
    EXPECT_EQ(buffer.seek(0, 7), -1);
}

TEST(ByteBuffer, WriteAfterSeekPastEndZeroFillsTheGap)
{
    const uint8_t start[4] = {9, 9, 9, 9};
    ByteBuffer buffer(start, 4);
    EXPECT_EQ(buffer.seek(10, ByteBuffer::SeekSet), 0);
    const uint8_t tail[2] = {1, 2};
    // The seek to 10 added nothing; this write zeroes bytes 4 to 9 and ends at 12.
    EXPECT_EQ(buffer.write(tail, 2), 2);
    EXPECT_EQ(buffer.size(), 12);

    int64_t count = 0;
    // The unique_ptr frees with delete[], so release() must hand over an array made with new[].
    std::unique_ptr<uint8_t[]> bytes(buffer.release(&count));
    ASSERT_EQ(count, 12);
    const uint8_t want[12] = {9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 1, 2};
    EXPECT_EQ(std::memcmp(bytes.get(), want, 12), 0);
    // The array now belongs to the caller.
    EXPECT_EQ(buffer.release(&count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buffer.release(nullptr), nullptr);
}

TEST(ByteBuffer, SeekBeforeStartIsRefused)
{
    ByteBuffer buffer;
    EXPECT_EQ(buffer.seek(-1, ByteBuffer::SeekCurrent), -1);
    EXPECT_EQ(buffer.tell(), 0);
    EXPECT_EQ(buffer.seek(3, ByteBuffer::SeekSet), 0);
    EXPECT_EQ(buffer.seek(-4, ByteBuffer::SeekCurrent), -1);
    EXPECT_EQ(buffer.seek(-1, ByteBuffer::SeekEnd), -1);
    // 3 + INT64_MAX does not fit in 64 signed bits, so the sum must not be formed unchecked.
    EXPECT_EQ(buffer.seek(INT64_MAX, ByteBuffer::SeekCurrent), -1);
    EXPECT_EQ(buffer.tell(), 3);
}
