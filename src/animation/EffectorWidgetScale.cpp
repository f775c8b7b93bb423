/*
 * Resizes the target's frame about its centre, working from a remembered base frame rather than
 * from the last result.
 */
#include "animation/EffectorWidgetScale.h"

#include "core/XmlUtils.h"
#include "ui/Widget.h"

#include <utility>

EffectorWidgetScale::EffectorWidgetScale()
{
    setDuration(JTime::fromSeconds(0.25));
}

void EffectorWidgetScale::apply(float value)
{
    if (Widget* target = getTarget()) {
        if (base_.width == 0.0f)
            base_ = target->getFrame();
        float s = from_ + (to_ - from_) * value;
        float w = s * base_.width;
        float h = s * base_.height;
        // Half of the lost size goes to the origin, which keeps the centre: x 10, width 100 and s
        // 0.5 give x 35, width 50.
        target->setFrame(ofRectangle(base_.x + (base_.width - w) * 0.5f, base_.y + (base_.height - h) * 0.5f, w, h));
    }
    if (getLocalTime() >= getDuration())
        setFinished(true);
}

bool EffectorWidgetScale::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    from_ = xmlAttrFloat(element, "from", 1.0f);
    to_ = xmlAttrFloat(element, "to", 1.0f);
    return true;
}

void EffectorWidgetScale::reverse()
{
    std::swap(from_, to_);
}
