/*
 * Swings a node out towards one side and back, a little less far each time. onStart must run
 * first: it fixes the edge and the direction that apply then uses. In mode 1 the scale is worked
 * out from the position just set, so the move has to come before the squash.
 */
#include "graphics/graphic/JellyEffector.h"

#include "graphics/graphic/Angles.h"
#include "graphics/graphic/Graphic.h"

#include <cmath>

namespace graphic {

void JellyEffector::onStart()
{
    // Halves are taken in whole numbers, so a width of 101 puts the edge 50 away from rest.
    const int w = target->getWidth();
    const int h = target->getHeight();
    switch (side) {
    case 1:
        edge = ofPoint(rest.x - static_cast<float>(w / 2), rest.y);
        directionX = -1.0f;
        directionY = 0.0f;
        break;
    case 2:
        edge = ofPoint(rest.x + static_cast<float>(w / 2), rest.y);
        directionX = 1.0f;
        directionY = 0.0f;
        break;
    case 3:
        edge = ofPoint(rest.x, rest.y + static_cast<float>(h / 2));
        directionX = 0.0f;
        directionY = 1.0f;
        break;
    case 4:
        edge = ofPoint(rest.x, rest.y - static_cast<float>(h / 2));
        directionX = 0.0f;
        directionY = -1.0f;
        break;
    default:
        // Any other side moves diagonally and gets no edge; apply leaves its scale alone.
        directionX = -1.0f;
        directionY = -1.0f;
        break;
    }
}

void JellyEffector::apply()
{
    if (!isInsideWindow())
        return;
    const float p = (time - start) / (end - start);
    const float k = std::sin(p * static_cast<float>(cycles) * kTwoPi + kThreeHalvesPi);
    const float a = (1.0f - p) * static_cast<float>(amplitude) * 0.5f;
    // The sine starts at -1, so d starts at 0, and a fades to 0 at the end. With one cycle and
    // amplitude 20, p = 0.5 gives a = 5, k = 1 and d = 10.
    const float d = a + k * a;
    target->setPosition(ofPoint(rest.x + directionX * d, rest.y + directionY * d));
    if (mode != 1)
        return;
    const ofPoint position = target->getPosition();
    if (side == 1 || side == 2) {
        // At rest s is 1. With width 100 and a shift of 10 towards the edge, 40 remain, so s = 0.8
        // and the other axis stretches to 1.06.
        const float s = std::fabs(2.0f * (edge.x - position.x) / static_cast<float>(target->getWidth()));
        target->setScaleX(s);
        target->setScaleY((1.0f - s) * 0.3f + 1.0f);
    } else if (side == 3 || side == 4) {
        const float s = std::fabs(2.0f * (edge.y - position.y) / static_cast<float>(target->getHeight()));
        target->setScaleY(s);
        target->setScaleX((1.0f - s) * 0.3f + 1.0f);
    }
}

} // namespace graphic
