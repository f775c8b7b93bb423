/*
 * Shrinks a node along one axis while pulling it towards a wall, so the side that touches the wall
 * stays put. onStart has to run first, because it takes the wall from the node's position at that
 * moment.
 */
#include "graphics/graphic/PressAgainstWallEffector.h"

#include "graphics/graphic/Graphic.h"

namespace graphic {

void PressAgainstWallEffector::onStart()
{
    const ofPoint p = target->getPosition();
    const float w = static_cast<float>(target->getWidth());
    const float h = static_cast<float>(target->getHeight());
    switch (side) {
    case 1:
        axis = 0;
        wall = ofPoint(p.x - w * sizeFactor * 0.5f, p.y);
        break;
    case 2:
        axis = 0;
        wall = ofPoint(p.x + w * sizeFactor * 0.5f, p.y);
        break;
    case 3:
        axis = 1;
        wall = ofPoint(p.x, p.y + h * sizeFactor * 0.5f);
        break;
    case 4:
        axis = 1;
        wall = ofPoint(p.x, p.y - h * sizeFactor * 0.5f);
        break;
    default:
        break;
    }
}

void PressAgainstWallEffector::apply()
{
    if (!isInsideWindow() || done)
        return;
    float p = progress();
    // The last step is applied at exactly the limit; from then on `done` makes apply return early
    // and the node keeps that shape.
    if (p >= limit) {
        done = true;
        p = limit;
    }
    const float q = reverse == 1 ? 1.0f - p : p;
    const float k = 1.0f - depth * q;
    if (axis == 0)
        target->setScaleX(k);
    else if (axis == 1)
        target->setScaleY(k);
    // The distance to the wall shrinks by the same factor as the size: depth 0.4 at q = 0.5 gives
    // k = 0.8, so a centre 50 away moves to 40.
    target->setPosition(ofPoint(wall.x + (rest.x - wall.x) * k, wall.y + (rest.y - wall.y) * k));
}

} // namespace graphic
