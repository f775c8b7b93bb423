/*
 * Eases in along a quarter cosine: progress 0.5 gives about 0.29, and above 1 it stays at 1.
 */
#include "graphics/graphic/SinExpand.h"

#include "graphics/graphic/Angles.h"

#include <algorithm>
#include <cmath>

namespace graphic::modifiers {

float SinExpand::apply(float t) const
{
    const float m = std::min(t, 1.0f);
    return 1.0f - std::cos(m * kHalfPi);
}

} // namespace graphic::modifiers
