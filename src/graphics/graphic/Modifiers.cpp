#include "graphics/graphic/Modifiers.h"

#include <algorithm>
#include <cmath>

namespace graphic::modifiers {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

} // namespace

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
