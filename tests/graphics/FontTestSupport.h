#pragma once

#include "support/BuildPaths.h"

#include <cstdint>
#include <string>

// Test helpers for the font tests.
namespace font_test {

// The bundle's DejaVu Sans.
inline std::string dejaVuSans()
{
    return BuildPaths::bundleDir() + "/fonts/DejaVuSans.ttf";
}

// The UTF-8 form of a code point below 0x10000.
inline std::string utf8(uint32_t code)
{
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// `count` distinct characters that DejaVu Sans draws, starting with "T" and
// "o", without the space.
inline std::string distinctCharacters(int count)
{
    std::string out = "To";
    int taken = 2;
    auto addRange = [&](uint32_t first, uint32_t last) {
        for (uint32_t code = first; code <= last && taken < count; ++code) {
            if (code == 'T' || code == 'o' || code == ' ')
                continue;
            out += utf8(code);
            ++taken;
        }
    };
    addRange(0x21, 0x7E);
    addRange(0xA1, 0xFF);
    addRange(0x100, 0x17F);
    addRange(0x410, 0x44F);
    addRange(0x391, 0x3C9);
    addRange(0x400, 0x40F);
    addRange(0x450, 0x4FF);
    return out;
}

} // namespace font_test
