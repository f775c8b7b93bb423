#pragma once

#include <cstddef>

// The byte length of a UTF-8 sequence from its lead byte: 1 for 0x00..0x7F,
// 2 for 0xC0..0xDF, 3 for 0xE0..0xEF, 4 for 0xF0..0xF7, 5 for 0xF8..0xFB,
// 6 for 0xFC and 1 for any other byte (a stray continuation or invalid byte).
inline int utf8CharLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC0 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xF8 && lead <= 0xFB)
        return 5;
    if (lead == 0xFC)
        return 6;
    return 1;
}

// The step to the next character when `remaining` bytes (at least 1) are left
// from the lead byte on: the announced length, or 1 when the text ends inside
// the sequence, so no walk ever reads past the end of its text.
inline size_t utf8StepLength(unsigned char lead, size_t remaining)
{
    size_t length = static_cast<size_t>(utf8CharLength(lead));
    return length <= remaining ? length : 1;
}
