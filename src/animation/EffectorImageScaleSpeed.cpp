/*
 * Turns a width speed into a scale rate once, then adds rate times the elapsed seconds to the
 * target's x scale and sets the sum as its scale.
 */
#include "animation/EffectorImageScaleSpeed.h"

#include "graphics/ScalingImage.h"
#include "ui/JImage.h"

#include <cmath>

EffectorImageScaleSpeed::EffectorImageScaleSpeed(JImage* target, float speed) : EffectorImage(target)
{
    ScalingImage* image = target != nullptr ? target->getImage() : nullptr;
    float width = image != nullptr ? image->getWidth() : 0.0f;
    // Guards the division. Speed 50 on an image 200 wide gives a rate of 0.25 per second.
    if (width != 0.0f && std::isfinite(width))
        rate_ = speed / width;
}

void EffectorImageScaleSpeed::update(JTime dt)
{
    if (Widget* target = getTarget())
        target->setScale(target->getScaleX() + rate_ * static_cast<float>(dt.seconds()));
}
