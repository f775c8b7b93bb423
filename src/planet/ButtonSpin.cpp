/*
 * Gives a turn angle per frame from a speed that shrinks by a fixed share at each step, until it
 * is 1 or less.
 */
#include "planet/ButtonSpin.h"

float ButtonSpin::step(float dt)
{
    if (speed_ <= 1.0f)
        return 0.0f;
    const float angle = speed_ * dt * static_cast<float>(direction_);
    speed_ -= kDamping * speed_;
    return angle;
}
