/*
 * Keeps the weak target and the XML path that the widget effectors share. For an effector made
 * from XML, load reads the path first and bind later turns it into a target.
 */
#include "animation/EffectorWidget.h"

#include "core/XmlUtils.h"
#include "ui/WidgetPath.h"
#include "ui/Widget.h"

EffectorWidget::EffectorWidget() = default;

EffectorWidget::~EffectorWidget() = default;

bool EffectorWidget::load(const TiXmlElement* element)
{
    Effector::load(element);
    path_ = xmlAttrString(element, "path", "");
    return true;
}

void EffectorWidget::setTarget(Widget* widget)
{
    target_.reset(widget);
}

void EffectorWidget::reverse() {}

Widget* EffectorWidget::bind(Widget* owner, Widget* defaultTarget)
{
    // Goes through the virtual setTarget so that subclasses compute their starting values. A path
    // that finds nothing clears an earlier target, which lets the default step in below.
    if (owner != nullptr && !path_.empty())
        setTarget(findWidgetByPath(splitPath(path_), owner));
    // A target already set wins over the default.
    if (Widget* target = target_.get())
        return target;
    target_.reset(defaultTarget);
    return defaultTarget;
}

void EffectorWidget::storeTarget(Widget* widget)
{
    target_.reset(widget);
}

Widget* EffectorWidget::motionTarget(bool replayed) const
{
    return replayed || !isFinished() ? getTarget() : nullptr;
}
