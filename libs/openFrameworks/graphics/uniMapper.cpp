/*
 * Numbers the characters of a text through a two-level table: the high byte of a code picks a
 * page, the low byte a slot holding its index. Pages are created by add when first needed, and
 * getIndex and characters read the same table.
 */
#include "graphics/uniMapper.h"

#include "core/Utf8.h"

uniMapper* defaultCharset = nullptr;

const std::string& uniMapper::defaultCharacters()
{
    static const std::string characters =
        " 0123456789~!@#$%^&*()_+|\\/?><'-=.,:;`"
        "abcdefghijklmnopqrstuvwxyz"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return characters;
}

uniMapper::uniMapper(const std::string& text)
{
    // Page 0 stays all zeros and stands for each absent page, so getIndex needs no branch.
    pages_.emplace_back();
    pages_.back().fill(0);
    const std::string& source = text.empty() ? defaultCharacters() : text;
    const char* cursor = source.data();
    const char* end = cursor + source.size();
    while (cursor < end)
        add(fromUTF8(cursor, end));
    add(' ');
}

void uniMapper::add(uint32_t code)
{
    code &= 0xFFFFu;
    // Code 0x4E2D uses table entry 0x4E and slot 0x2D.
    uint32_t& page = pageTable_[code >> 8];
    if (page == 0) {
        pages_.emplace_back();
        pages_.back().fill(0);
        page = static_cast<uint32_t>(pages_.size() - 1);
    }
    // Taken only after the page exists, as growing pages_ can move its elements.
    uint32_t& index = pages_[page][code & 0xFFu];
    if (index == 0)
        index = static_cast<uint32_t>(count_++);
}

uint32_t uniMapper::getIndex(uint32_t code) const
{
    code &= 0xFFFFu;
    return pages_[pageTable_[code >> 8]][code & 0xFFu];
}

std::vector<uint32_t> uniMapper::characters() const
{
    std::vector<uint32_t> codes;
    codes.reserve(static_cast<size_t>(count_ - 1));
    for (uint32_t high = 0; high < 256; ++high) {
        uint32_t page = pageTable_[high];
        if (page == 0)
            continue;
        for (uint32_t low = 0; low < 256; ++low) {
            if (pages_[page][low] != 0)
                codes.push_back((high << 8) | low);
        }
    }
    return codes;
}

void uniMapper::release()
{
    if (--references_ <= 0)
        delete this;
}

uint32_t uniMapper::fromUTF8(const char*& cursor, const char* end)
{
    unsigned char lead = static_cast<unsigned char>(*cursor);
    size_t remaining = static_cast<size_t>(end - cursor);
    int length = utf8CharLength(lead);
    if (lead < 0x80) {
        ++cursor;
        return lead;
    }
    if (length == 1 || static_cast<size_t>(length) > remaining) {
        ++cursor;
        return 0;
    }
    // The lead byte keeps 7 - length bits (one for the 6-byte form).
    uint32_t code = lead & (0x7Fu >> length);
    // Each further byte adds six bits: E2 82 AC starts with 2 and ends as 0x20AC.
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(cursor[i]) & 0x3Fu);
    cursor += length;
    return code;
}
