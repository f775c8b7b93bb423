/*
 * Writes an absolute scale computed from the local time, replacing whatever scale the target had.
 */
#include "animation/EffectorImageScaleSin.h"

#include "ui/Widget.h"

#include <cmath>

EffectorImageScaleSin::EffectorImageScaleSin(Widget* target, float speed, float amplitude)
    : EffectorImage(target), speed_(speed), amplitude_(amplitude)
{
}

void EffectorImageScaleSin::update(JTime dt)
{
    Effector::update(dt);
    Widget* target = getTarget();
    if (target == nullptr)
        return;
    // Speed 1 and amplitude 0.1 give scale 1.1 at 0.5 s, 1 at 1 s and 0.9 at 1.5 s.
    float phase = static_cast<float>(speed_ * M_PI * getLocalTime().seconds());
    target->setScale(1.0f + amplitude_ * std::sin(phase));
}
