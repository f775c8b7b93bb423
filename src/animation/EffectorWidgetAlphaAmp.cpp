/*
 * Follows half a sine wave downwards from the starting alpha, then relies on the base's
 * finishAtEnd to set the final alpha and the finished flag.
 */
#include "animation/EffectorWidgetAlphaAmp.h"

#include "core/XmlUtils.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kAlphaAmpPi = 3.14159265358979f;

} // namespace

EffectorWidgetAlphaAmp::EffectorWidgetAlphaAmp() = default;

void EffectorWidgetAlphaAmp::apply(float value)
{
    // The minus sign makes it a dip: from 1 with amplitude 0.4, value 0.5 gives 0.6, while values
    // 0 and 1 give about 1.
    if (Widget* target = getTarget())
        target->setAlpha(std::clamp(getFrom() + amplitude_ * std::sin(-kAlphaAmpPi * value), 0.0f, 1.0f));
    finishAtEnd();
}

bool EffectorWidgetAlphaAmp::load(const TiXmlElement* element)
{
    EffectorWidgetAlpha::load(element);
    amplitude_ = xmlAttrFloat(element, "amp", 0.0f);
    return true;
}
