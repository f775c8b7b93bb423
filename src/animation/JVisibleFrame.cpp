/*
 * Sets a widget's visibility once per arming; a null target doesn't use up the shot, so the frame
 * can still act.
 */
#include "animation/JVisibleFrame.h"

#include "core/XmlUtils.h"
#include "ui/Widget.h"

void JVisibleFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    visible_ = xmlAttrBool(element, "visible", true);
}

void JVisibleFrame::apply(Widget* target, JTime, JAniFrame*)
{
    if (target == nullptr || fired_)
        return;
    fired_ = true;
    target->setVisible(visible_);
}
