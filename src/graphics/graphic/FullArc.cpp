/*
 * Eases along half a cosine wave: 0.25 gives about 0.15, and 0.5 gives 0.5.
 */
#include "graphics/graphic/FullArc.h"

#include "graphics/graphic/Angles.h"

#include <algorithm>
#include <cmath>

namespace graphic::modifiers {

float FullArc::apply(float t) const
{
    const float m = std::min(t, 1.0f);
    return (1.0f - std::cos(m * kPi)) / 2.0f;
}

} // namespace graphic::modifiers
