#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A shared character set: maps each character the texts of a language need to a
// dense glyph index (1, 2, ... in order of first appearance; 0 = not in the set).
// Codes are taken as 16-bit values (modulo 65536). Reference counted: the object
// deletes itself when the last holder releases it. Main thread only.
class uniMapper {
public:
    // The set of the characters of `text` plus the space; an empty text stands
    // for the default set of 90 characters.
    explicit uniMapper(const std::string& text);
    uniMapper(const uniMapper&) = delete;
    uniMapper& operator=(const uniMapper&) = delete;

    // Gives the character the next index unless it is already present.
    void add(uint32_t code);
    // The glyph index of the character, 0 when it is not in the set.
    uint32_t getIndex(uint32_t code) const;
    // The next free index: one more than the number of characters.
    int size() const { return count_; }
    // The characters in ascending code order.
    std::vector<uint32_t> characters() const;

    void retain() { ++references_; }
    // Drops one reference; the last one deletes the set.
    void release();
    int referenceCount() const { return references_; }

    // Decodes the character at `cursor` and moves the cursor past it. A byte that
    // cannot start a character, or a sequence longer than the bytes left before
    // `end`, decodes as 0 and advances one byte. Continuation bytes are not
    // checked. `cursor` must be before `end`.
    static uint32_t fromUTF8(const char*& cursor, const char* end);

    // The characters of a set built from an empty text.
    static const std::string& defaultCharacters();

private:
    ~uniMapper() = default;

    using Page = std::array<uint32_t, 256>;
    std::array<uint32_t, 256> pageTable_{};
    std::vector<Page> pages_;
    int count_ = 1;
    int references_ = 1;
};

// The character set new fonts take; null until the first language step. The
// holder of this pointer owns one reference.
extern uniMapper* defaultCharset;
