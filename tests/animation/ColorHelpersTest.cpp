/*
 * Table tests for reading hexadecimal colours and for blending two colours channel by channel.
 */
#include "graphics/ColorHelpers.h"

#include <gtest/gtest.h>

TEST(ColorHelpers, ParseHexColor)
{
    // A wrong digit or empty text gives the fallback. Short text is a plain number, so "80" fills
    // just the lowest byte, and a value over 32 bits is held at the maximum.
    struct Case {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"FF00FF00", 0xFF00FF00u}, {"0xFF00FF00", 0xFF00FF00u}, {"  ff00ff00", 0xFF00FF00u},
        {"FF00FF0G", 0x12345678u}, {"", 0x12345678u},           {"zz", 0x12345678u},
        {"80", 0x80u},             {"1FFFFFFFF", 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseHexColor(c.text, 0x12345678u), c.expected) << c.text;
}

TEST(ColorHelpers, LerpColor)
{
    // Halves are cut, so 127.5 becomes 0x7F. Beyond the range, 0x80 doubled is 0x100 and keeps
    // 0x00, while minus 0x10 wraps to 0xF0.
    struct Case {
        uint32_t a, b;
        float t;
        uint32_t expected;
    } cases[] = {
        {0x00000000u, 0xFFFFFFFFu, 0.5f, 0x7F7F7F7Fu}, {0xFF000000u, 0x00000000u, 0.5f, 0x7F000000u},
        {0x11223344u, 0x55667788u, 0.0f, 0x11223344u}, {0x11223344u, 0x55667788u, 1.0f, 0x55667788u},
        // t outside [0, 1]: the low 8 bits of each channel are kept.
        {0x00000000u, 0x00000080u, 2.0f, 0x00000000u}, {0x00000000u, 0x00000010u, -1.0f, 0x000000F0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lerpColor(c.a, c.b, c.t), c.expected) << std::hex << c.a << " " << c.b << " " << c.t;
}
