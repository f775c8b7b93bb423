/*
 * Checks how uniMapper turns UTF-8 text into a numbered character set, how it decodes one
 * character at a time, and the byte-length helpers for UTF-8. Characters get indices from 1 in the
 * order they first appear, and index 0 means "not in the set", so size() is one more than the
 * number of characters. Malformed or cut input is not an error: it decodes to code 0 and moves on
 * by one byte.
 */
#include "core/Utf8.h"
#include "graphics/uniMapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A set released at the end of the scope.
struct Charset {
    explicit Charset(const std::string& text) : set(new uniMapper(text)) {}
    // Releases the one reference taken by new. Pass a Charset by reference, since a copy would
    // release the same set again.
    ~Charset() { set->release(); }
    uniMapper* operator->() const { return set; }
    uniMapper* set;
};

// A code of 0 can mean a NUL byte or bytes that could not be decoded; the advance is 1 in both
// cases.
struct Decoded {
    uint32_t code;
    size_t advance;
};

// Decodes the first character from an exact-size heap copy of the bytes, so
// AddressSanitizer reports any read past them.
Decoded decodeFirst(const std::string& bytes)
{
    std::unique_ptr<char[]> copy(new char[bytes.size()]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    const char* cursor = copy.get();
    uint32_t code = uniMapper::fromUTF8(cursor, copy.get() + bytes.size());
    // fromUTF8 moves the cursor past what it used, so the distance from the start is the
    // character's length.
    return {code, static_cast<size_t>(cursor - copy.get())};
}

} // namespace

TEST(uniMapper, IndicesFollowFirstAppearance)
{
    Charset ab("AB");
    EXPECT_EQ(ab->getIndex('A'), 1u);
    EXPECT_EQ(ab->getIndex('B'), 2u);
    // The text has no space, so one is added after its own characters: A = 1, B = 2, space = 3,
    // and with index 0 the size is 4.
    EXPECT_EQ(ab->getIndex(' '), 3u);
    EXPECT_EQ(ab->getIndex('C'), 0u);
    EXPECT_EQ(ab->size(), 4);

    Charset twice("AA");
    EXPECT_EQ(twice->getIndex('A'), 1u);
    // The repeated A gets no second index, which leaves A, the space and index 0.
    EXPECT_EQ(twice->size(), 3);

    Charset defaults("");
    EXPECT_EQ(uniMapper::defaultCharacters().size(), 90u);
    EXPECT_EQ(defaults->size(), 91);
    // The default characters begin with a space, so none is added at the end.
    EXPECT_EQ(defaults->getIndex(' '), 1u);
    EXPECT_EQ(defaults->getIndex('0'), 2u);
    EXPECT_EQ(defaults->getIndex('`'), 38u);
    EXPECT_EQ(defaults->getIndex('Z'), 90u);
    for (char c : uniMapper::defaultCharacters())
        EXPECT_NE(defaults->getIndex(static_cast<unsigned char>(c)), 0u) << c;

    // Codes above 0xFFFF are taken modulo 65536.
    Charset emoji("\xF0\x9F\x98\x80");
    EXPECT_EQ(emoji->getIndex(0xF600), 1u);
    // Lookups reduce the code in the same way: 0x1F600 modulo 0x10000 is 0xF600.
    EXPECT_EQ(emoji->getIndex(0x1F600), 1u);
    EXPECT_EQ(emoji->characters(), (std::vector<uint32_t>{' ', 0xF600}));

    Charset mixed("яAб€");
    // characters() is sorted by code, not by index: я comes first in the text but after б here.
    EXPECT_EQ(mixed->characters(), (std::vector<uint32_t>{' ', 'A', 0x431, 0x44F, 0x20AC}));
}

TEST(uniMapper, ReferenceCounting)
{
    // A new set starts with a count of 1, held by its creator.
    uniMapper* set = new uniMapper("x");
    set->retain();
    EXPECT_EQ(set->referenceCount(), 2);
    set->release();
    EXPECT_EQ(set->referenceCount(), 1);
    set->release(); // deletes; LeakSanitizer checks that it did
}

TEST(uniMapper, DecodesOneCharacterAndItsLength)
{
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t code;
        size_t advance;
    };
    // Continuation bytes are masked but not verified. For C3 41 the lead gives 3 << 6 = 0xC0 and
    // 0x41 & 0x3F = 1, so the result is 0xC1 with length 2.
    const Case cases[] = {
        {"ascii", "A", 'A', 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"five bytes", "\xF8\x88\x80\x80\x80", 0x200000, 5},
        {"six bytes", "\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
        {"continuations unchecked", "\xC3" "A", 0xC1, 2},
        {"lead byte 0xFF", "\xFF" "A", 0, 1},
        {"stray continuation", "\x80", 0, 1},
        {"0xFD", "\xFD\x80\x80\x80\x80\x80", 0, 1},
        {"cut two-byte at the end", "\xD0", 0, 1},
        {"cut three-byte at the end", "\xE2\x82", 0, 1},
        {"cut six-byte at the end", "\xFC\x80\x80", 0, 1},
        {"nul", std::string(1, '\0'), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded decoded = decodeFirst(c.bytes);
        EXPECT_EQ(decoded.code, c.code);
        EXPECT_EQ(decoded.advance, c.advance);
    }

    // A set from text ending inside a sequence: the cut byte is one stray character.
    Charset cut("a\xD0");
    EXPECT_EQ(cut->size(), 4);
    // Code 0 is stored like any other character: a = 1, the cut byte = 2, space = 3. Index 2 tells
    // it apart from a missing one.
    EXPECT_EQ(cut->getIndex(0), 2u);
}

TEST(Utf8, CharLengthFromTheLeadByte)
{
    const std::pair<unsigned char, int> cases[] = {
        {0x41, 1}, {0x00, 1}, {0x7F, 1}, {0xC3, 2}, {0xC0, 2}, {0xDF, 2}, {0xE2, 3}, {0xEF, 3}, {0xF0, 4},
        {0xF7, 4}, {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFD, 1}, {0xFF, 1}, {0x80, 1}, {0xBF, 1},
    };
    for (const auto& [lead, length] : cases)
        EXPECT_EQ(utf8CharLength(lead), length) << static_cast<int>(lead);
    // The second argument is the number of bytes left. 0xE2 needs 3, so with only 2 left the step
    // falls back to a single byte.
    EXPECT_EQ(utf8StepLength(0xE2, 3), 3u);
    EXPECT_EQ(utf8StepLength(0xE2, 2), 1u);
    EXPECT_EQ(utf8StepLength(0x41, 1), 1u);
}
