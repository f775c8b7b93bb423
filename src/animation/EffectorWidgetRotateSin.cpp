/*
 * Sets the target's rotation from a sine of the local time, recomputed whole on each update, so
 * nothing accumulates and a changed parameter shows at the next one.
 */
#include "animation/EffectorWidgetRotateSin.h"

#include "core/Angle.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"

#include <cmath>

EffectorWidgetRotateSin::EffectorWidgetRotateSin() = default;

void EffectorWidgetRotateSin::update(JTime dt)
{
    Effector::update(dt);
    Widget* target = getTarget();
    if (target == nullptr)
        return;
    // A full swing lasts 2 / speed seconds: speed 4 gives π · 4 · 0.5 = 2π after 0.5 s.
    double t = getLocalTime().seconds();
    double degrees = centre_ + amplitude_ * std::sin(M_PI * speed_ * t + phase_);
    target->setRotation(Angle::fromDegrees(degrees));
}

bool EffectorWidgetRotateSin::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    speed_ = xmlAttrFloat(element, "speed", 0.0f);
    amplitude_ = xmlAttrFloat(element, "amp", 0.0f);
    centre_ = xmlAttrFloat(element, "original", 0.0f);
    phase_ = xmlAttrFloat(element, "phase", 0.0f);
    return true;
}
