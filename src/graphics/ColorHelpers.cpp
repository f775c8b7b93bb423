/*
 * Reads colours from text and blends two of them, treating alpha like the other channels.
 */
#include "graphics/ColorHelpers.h"

#include "core/StringUtils.h"

#include <cmath>

uint32_t parseHexColor(const std::string& text, uint32_t def)
{
    // Checked here because parseHexUInt reads an empty text as 0.
    if (text.empty())
        return def;
    return parseHexUInt(text, def);
}

uint32_t lerpColor(uint32_t a, uint32_t b, float t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto ca = static_cast<float>((a >> shift) & 0xFFu);
        auto cb = static_cast<float>((b >> shift) & 0xFFu);
        float value = ca + (cb - ca) * t;
        // Far outside [0, 1] the low bits mean nothing; keep the cast defined.
        if (!std::isfinite(value) || std::fabs(value) > 1.0e15f)
            value = 0.0f;
        // Values outside a byte wrap: 0 to 200 at t = 1.5 is 300, stored as 44.
        auto channel = static_cast<int64_t>(value);
        result |= (static_cast<uint32_t>(channel) & 0xFFu) << shift;
    }
    return result;
}
