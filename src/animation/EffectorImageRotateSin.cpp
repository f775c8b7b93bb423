/*
 * Advances its clock through the base update, then writes a rotation computed from that clock and
 * a base angle taken once, so rounding does not build up over the updates.
 */
#include "animation/EffectorImageRotateSin.h"

#include "ui/Widget.h"

#include <cmath>

EffectorImageRotateSin::EffectorImageRotateSin(Widget* target, const ofPoint& pivot, float speed, float amplitude)
    : target_(target), pivot_(pivot), speed_(speed), amplitude_(amplitude)
{
}

void EffectorImageRotateSin::update(JTime dt)
{
    Effector::update(dt);
    Widget* target = target_.get();
    if (target == nullptr || !target->isVisible())
        return;
    if (pivot_.x >= 0.0f && pivot_.y >= 0.0f)
        target->setPivot(ofPoint(pivot_.x, pivot_.y, 0.0f));
    // Taken only once, because a later reading would already include the swing.
    if (!baseTaken_) {
        baseTaken_ = true;
        base_ = target->getRotation();
    }
    // Speed counts half-cycles per second: speed 2 at 0.25 s gives a phase of π/2, the full
    // amplitude.
    float phase = static_cast<float>(speed_ * M_PI * getLocalTime().seconds());
    target->setRotation(base_ + Angle::fromDegrees(amplitude_ * std::sin(phase)));
}
