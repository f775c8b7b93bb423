/*
 * Puts the node on the straight line between two points, in proportion to the progress.
 */
#include "graphics/graphic/MoveEffector.h"

#include "graphics/graphic/Graphic.h"

namespace graphic {

void MoveEffector::apply()
{
    const float p = progress();
    target->setPosition(ofPoint(from.x + p * (to.x - from.x), from.y + p * (to.y - from.y)));
}

} // namespace graphic
