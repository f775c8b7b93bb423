/*
 * Eases out along a quarter sine: progress 0.5 gives about 0.71, and anything above 1 counts as 1.
 */
#include "graphics/graphic/SinDiminish.h"

#include "graphics/graphic/Angles.h"

#include <algorithm>
#include <cmath>

namespace graphic::modifiers {

float SinDiminish::apply(float t) const
{
    const float m = std::min(t, 1.0f);
    return (std::cos(kHalfPi + m * kHalfPi) - std::cos(kHalfPi)) / (std::cos(kPi) - std::cos(kHalfPi));
}

} // namespace graphic::modifiers
