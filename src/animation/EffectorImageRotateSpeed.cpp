/*
 * Adds to the target's current rotation, so turns made elsewhere are kept: 90 degrees per second
 * over 0.5 s adds 45.
 */
#include "animation/EffectorImageRotateSpeed.h"

#include "core/Angle.h"
#include "ui/Widget.h"

EffectorImageRotateSpeed::EffectorImageRotateSpeed(Widget* target, float degreesPerSecond)
    : EffectorImage(target), speed_(degreesPerSecond)
{
}

void EffectorImageRotateSpeed::update(JTime dt)
{
    if (Widget* target = getTarget())
        target->setRotation(target->getRotation() + Angle::fromDegrees(speed_ * dt.seconds()));
}
