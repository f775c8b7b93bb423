/*
 * Rotates the target along a triangle wave computed from the effector's time.
 */
#include "minigames/directmatch/ShakeEffector.h"

#include "graphics/graphic/Graphic.h"

#include <cmath>

namespace zo_directmatch {

void ShakeEffector::apply()
{
    if (target == nullptr || cycles <= 0)
        return;
    const float cycle = 1.0f / static_cast<float>(cycles);
    // With 4 cycles, time 0.3 gives phase 0.2 and weight 0.4.
    const float phase = std::fmod(time - std::floor(time), cycle) / cycle;
    const float w = phase < 0.5f ? 2.0f * phase : 2.0f - 2.0f * phase;
    target->setRotation(from + (to - from) * w);
}

} // namespace zo_directmatch
