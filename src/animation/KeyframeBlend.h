#pragma once

#include "core/JTime.h"
#include "types/ofPoint.h"

#include <cstdint>

// How the value keyframes (colour, position, scale, rotation) blend toward the
// following keyframe of their track.
namespace keyframe_blend {

// The fraction held as a duration, as a plain number 0 to 1.
inline float fractionOf(JTime fraction)
{
    return static_cast<float>(fraction.seconds());
}

inline float blend(float a, float b, float f)
{
    return a + (b - a) * f;
}

// Each 8-bit channel on its own, in single precision, truncated toward zero.
inline uint32_t blendColor(uint32_t a, uint32_t b, float f)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float from = static_cast<float>((a >> shift) & 0xFFu);
        float to = static_cast<float>((b >> shift) & 0xFFu);
        auto channel = static_cast<uint32_t>(static_cast<int>(blend(from, to, f)));
        out |= (channel & 0xFFu) << shift;
    }
    return out;
}

// x and y blended; z stays the first point's.
inline ofPoint blendPoint(const ofPoint& a, const ofPoint& b, float f)
{
    return ofPoint(blend(a.x, b.x, f), blend(a.y, b.y, f), a.z);
}

} // namespace keyframe_blend
