/*
 * Builds a whole zip archive in memory from a list of entries. One pass fills two strings side by
 * side, the local headers with their data and the central directory, which are then joined and
 * closed by the end record. Names are copied unchecked, and duplicates are kept.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

// Writes zip archives byte by byte (stored entries), so tests can make what
// the archive writer refuses: hostile names, wrong CRCs, false sizes.
struct RawZipEntry {
    std::string name;
    std::string data;
    bool badCrc = false;
    uint32_t claimedSize = 0; // when not 0, the size the headers give
};

inline std::string rawZip(const std::vector<RawZipEntry>& entries)
{
    // Zip numbers are little-endian; bits above the low 16 are dropped, so names and the entry
    // count must stay below 65536.
    auto put16 = [](std::string& out, uint32_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    };
    auto put32 = [&](std::string& out, uint32_t v) {
        put16(out, v & 0xffff);
        put16(out, v >> 16);
    };
    std::string body, directory;
    for (const RawZipEntry& entry : entries) {
        uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        // XOR with a non-zero constant always changes the value, so the CRC cannot match by
        // chance.
        if (entry.badCrc)
            crc ^= 0x5a5a5a5au;
        // The claimed size goes into both size fields of both headers while the data stays whole.
        // Since 0 means no claim, a false size of 0 cannot be made.
        const uint32_t size = entry.claimedSize != 0 ? entry.claimedSize : static_cast<uint32_t>(entry.data.size());
        // Taken before this entry's header is added, so it points at the header's start. After a
        // first entry with a 1-byte name and 3 data bytes, the next offset is 30 + 1 + 3 = 34.
        const uint32_t offset = static_cast<uint32_t>(body.size());
        put32(body, 0x04034b50);
        put16(body, 20);
        put16(body, 0);
        put16(body, 0);
        put16(body, 0);
        // The DOS date 1 January 1980 (month 1 shifted by 5, plus day 1); a zero would give month
        // 0 and day 0.
        put16(body, 0x21);
        put32(body, crc);
        put32(body, size);
        put32(body, size);
        put16(body, static_cast<uint32_t>(entry.name.size()));
        put16(body, 0);
        body += entry.name;
        body += entry.data;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, static_cast<uint32_t>(entry.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += entry.name;
    }
    std::string out = body + directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    // The directory starts where the body ends, so the body's size is its offset.
    put32(out, static_cast<uint32_t>(body.size()));
    put16(out, 0);
    return out;
}
