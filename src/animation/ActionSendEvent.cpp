/*
 * Sends one named event from apply, either as a JEvent or with the parameter list.
 */
#include "animation/ActionSendEvent.h"

#include "core/EventDispatcher.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"

ActionSendEvent::ActionSendEvent() = default;

ActionSendEvent::~ActionSendEvent() = default;

void ActionSendEvent::apply(float)
{
    // Set before sending, so a listener that resets this action during the send leaves it
    // restarted, not finished.
    setFinished(true);
    if (event_.empty())
        return;
    if (!json_.empty())
        sendJEvent(event_, EventValue(this), json_);
    else
        sendNamedEvent(event_, EventValue(this), EventValue(params_));
}

bool ActionSendEvent::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    event_ = xmlAttrString(element, "event", "");
    json_ = xmlText(element, "");
    splitString(params_, xmlAttrString(element, "param", ""), ",;", true);
    return true;
}
