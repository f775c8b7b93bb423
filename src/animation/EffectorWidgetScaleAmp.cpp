/*
 * Moves the target's scale along a sine half-wave of the value, then sets the end scale and
 * finishes.
 */
#include "animation/EffectorWidgetScaleAmp.h"

#include "core/XmlUtils.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kScaleAmpPi = 3.14159265358979f;

} // namespace

EffectorWidgetScaleAmp::EffectorWidgetScaleAmp() = default;

void EffectorWidgetScaleAmp::apply(float value)
{
    Widget* target = getTarget();
    // With from 1 and amplitude 0.2, value 0.5 gives 1 − 0.2 = 0.8; the clamp stops a negative
    // amplitude from going above 1.
    if (target != nullptr)
        target->setScale(std::clamp(getFrom() + amplitude_ * std::sin(-kScaleAmpPi * value), 0.0f, 1.0f));
    if (getLocalTime() < getDuration())
        return;
    if (target != nullptr)
        target->setScale(getTo());
    setFinished(true);
}

bool EffectorWidgetScaleAmp::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    amplitude_ = xmlAttrFloat(element, "amp", 0.0f);
    return true;
}
