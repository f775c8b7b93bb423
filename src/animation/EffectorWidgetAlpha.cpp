/*
 * Fades by writing a clamped alpha for each value it is given, then lets finishAtEnd decide from
 * the local time whether the run is over. Subclasses with another curve can share that ending.
 */
#include "animation/EffectorWidgetAlpha.h"

#include "core/XmlUtils.h"
#include "ui/Widget.h"

#include <algorithm>
#include <utility>

EffectorWidgetAlpha::EffectorWidgetAlpha() = default;

EffectorWidgetAlpha::EffectorWidgetAlpha(Widget* target, double delaySeconds, double durationSeconds, float from,
                                         float to)
    : from_(from), to_(to)
{
    storeTarget(target);
    setDelay(JTime::fromSeconds(delaySeconds));
    setDuration(JTime::fromSeconds(durationSeconds));
}

void EffectorWidgetAlpha::apply(float value)
{
    // The clamp catches values outside 0 to 1: fading from 0 to 1, a value of 1.1 would give alpha
    // 1.1, and 1 is set instead.
    if (Widget* target = getTarget())
        target->setAlpha(std::clamp(from_ + (to_ - from_) * value, 0.0f, 1.0f));
    finishAtEnd();
}

bool EffectorWidgetAlpha::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    from_ = xmlAttrFloat(element, "from", 1.0f);
    to_ = xmlAttrFloat(element, "to", 1.0f);
    return true;
}

void EffectorWidgetAlpha::reverse()
{
    std::swap(from_, to_);
}

void EffectorWidgetAlpha::finishAtEnd()
{
    // Time decides, not the value, since an easing need not end on exactly 1.
    if (getLocalTime() < getDuration())
        return;
    if (Widget* target = getTarget())
        target->setAlpha(to_);
    // Set without a target too, so a destroyed widget does not keep the effector running.
    setFinished(true);
}
