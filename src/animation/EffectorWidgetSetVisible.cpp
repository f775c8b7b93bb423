/*
 * Applies a stored visibility to the target in a single apply and is then finished.
 */
#include "animation/EffectorWidgetSetVisible.h"

#include "core/XmlUtils.h"
#include "ui/Widget.h"

EffectorWidgetSetVisible::EffectorWidgetSetVisible() : EffectorWidgetSetVisible(true) {}

EffectorWidgetSetVisible::EffectorWidgetSetVisible(bool visible) : visible_(visible) {}

void EffectorWidgetSetVisible::apply(float)
{
    if (Widget* target = getTarget())
        target->setVisible(visible_);
    // Outside the test, so that the effector also ends when it has no target.
    setFinished(true);
}

bool EffectorWidgetSetVisible::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    visible_ = xmlAttrBool(element, "visible", true);
    return true;
}
