/*
 * Interpolates a scale factor and applies it to the chosen axis: from 1 to 3 at progress 0.25
 * gives 1.5.
 */
#include "graphics/graphic/ScaleEffector.h"

#include "graphics/graphic/Graphic.h"

namespace graphic {

void ScaleEffector::apply()
{
    const float s = from + progress() * (to - from);
    switch (axis) {
    case 0:
        target->setScaleX(s);
        break;
    case 1:
        target->setScaleY(s);
        break;
    case 2:
        target->setScale(s);
        break;
    default:
        break;
    }
}

} // namespace graphic
