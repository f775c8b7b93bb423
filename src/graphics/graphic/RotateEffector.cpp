/*
 * Sets the node's rotation in proportion to the progress between two angles.
 */
#include "graphics/graphic/RotateEffector.h"

#include "graphics/graphic/Graphic.h"

namespace graphic {

void RotateEffector::apply()
{
    target->setRotation(from + progress() * (to - from));
}

} // namespace graphic
