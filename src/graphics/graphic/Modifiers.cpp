/*
 * Turns linear progress into eased progress with three stateless cosine curves, all holding at the
 * end value once t passes 1. At t = 0.5 they give about 0.29, 0.71 and 0.5.
 */
#include "graphics/graphic/Modifiers.h"

#include "graphics/graphic/Angles.h"

#include <algorithm>
#include <cmath>

namespace graphic::modifiers {

float SinExpand::apply(float t) const
{
    const float m = std::min(t, 1.0f);
    return 1.0f - std::cos(m * kHalfPi);
}

float SinDiminish::apply(float t) const
{
    const float m = std::min(t, 1.0f);
    return (std::cos(kHalfPi + m * kHalfPi) - std::cos(kHalfPi)) / (std::cos(kPi) - std::cos(kHalfPi));
}

float FullArc::apply(float t) const
{
    const float m = std::min(t, 1.0f);
    return (1.0f - std::cos(m * kPi)) / 2.0f;
}

} // namespace graphic::modifiers
