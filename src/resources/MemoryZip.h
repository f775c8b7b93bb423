#pragma once

#include "core/ByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A zip archive written into memory or read from memory, never touching the
// file system. An archive is either a writer or a reader for its whole life.
//
// Entry names come from outside (a downloaded archive is unpacked into the
// documents folder under them), so only plain relative names are accepted:
// not empty, at most 255 bytes, no NUL or "\", no leading "/", no ".."
// component. A reader that meets a bad name, an entry above kMaxEntrySize, or
// any read or CRC error closes and returns nothing for that entry.
class MemoryZip {
public:
    static constexpr uint64_t kMaxEntrySize = 64ull * 1024 * 1024;
    static constexpr size_t kMaxNameLength = 255;

    // A writer over an empty archive.
    MemoryZip();
    // A reader over a copy of the bytes, standing on the first entry.
    MemoryZip(const void* bytes, size_t count);
    ~MemoryZip();
    MemoryZip(const MemoryZip&) = delete;
    MemoryZip& operator=(const MemoryZip&) = delete;

    // Writer: adds one deflated entry. False on a closed archive, a reader, a
    // refused name or a failure of the zip library (the archive stays open).
    bool addFile(const std::string& name, const void* bytes, int32_t count);
    // Does nothing; callers call it before taking the archive.
    void flush();
    // Writer: finishes the archive, closes it and hands out its bytes. Nothing
    // (and a count of 0) once closed or on a reader.
    std::unique_ptr<unsigned char[]> takeBuffer(size_t* count);

    // Reader: the current entry's bytes, size and name, then moves to the next
    // entry; the reader closes after the last one. Nothing on a closed archive,
    // a writer, missing outputs, or a damaged or refused entry (which closes).
    std::unique_ptr<unsigned char[]> readNextFile(size_t* count, std::string* name);

    bool isClosed() const { return closed_; }
    // Reader: the number of entries the central directory lists (0 when the
    // bytes are no archive). A reader that returns fewer has met a bad entry.
    uint64_t entryCount() const { return entryCount_; }

    // Whether a name may be written into or read from an archive.
    static bool isSafeEntryName(const std::string& name);

private:
    void closeReader();

    ByteBuffer buffer_;
    bool closed_ = false;
    uint64_t entryCount_ = 0;
    void* writer_ = nullptr;  // zipFile
    void* reader_ = nullptr;  // unzFile
};
