/*
 * Blends alpha linearly across the window: a quarter of the way from 0 to 200 gives 50.
 */
#include "graphics/graphic/AlphaEffector.h"

#include "core/Rounding.h"
#include "graphics/graphic/Graphic.h"

namespace graphic {

void AlphaEffector::apply()
{
    const float h = windowFraction();
    target->setAlpha(truncToInt(from + h * (to - from)));
}

void AlphaEffector::onEnd()
{
    target->setAlpha(truncToInt(to));
}

} // namespace graphic
