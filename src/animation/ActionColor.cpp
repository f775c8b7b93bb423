/*
 * Blends two colours by the eased value and writes the result to the target on each apply.
 */
#include "animation/ActionColor.h"

#include "graphics/ColorHelpers.h"
#include "core/XmlUtils.h"

ActionColor::ActionColor() = default;

ActionColor::~ActionColor() = default;

void ActionColor::apply(float value)
{
    IColor* target = getTypedTarget();
    if (target != nullptr)
        target->setColor(lerpColor(from_, to_, value));
    // The blend follows the eased value but the end follows local time, so the last blend may
    // differ from to_ until it is written here.
    if (getLocalTime() >= getDuration()) {
        setFinished(true);
        if (target != nullptr)
            target->setColor(to_);
    }
}

bool ActionColor::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    from_ = xmlAttrUInt(element, "from", 0xFFFFFFFFu);
    to_ = xmlAttrUInt(element, "to", 0xFFFFFFFFu);
    return true;
}
