/*
 * Turns one incoming event into a group of outgoing ones. Loading fills two maps, event name to
 * group id and group id to events; while the widget is shown, onEvent looks up the first and
 * fireGroup sends from the second. A control event switches the answering on and off.
 */
#include "ui/EventSwitchWidget.h"

#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>
#include <tinyxml.h>

EventSwitchWidget::~EventSwitchWidget()
{
    unsubscribeAll();
}

void EventSwitchWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    for (const TiXmlElement* item = element->FirstChildElement("Case"); item != nullptr;
         item = item->NextSiblingElement("Case")) {
        std::string id = xmlAttrString(item, "id", std::string());
        // A case without a group stores an empty id, which finds nothing later because groups
        // without an id are not loaded.
        if (!id.empty())
            cases_[id] = xmlAttrString(item, "group", std::string());
    }
    for (const TiXmlElement* item = element->FirstChildElement("Group"); item != nullptr;
         item = item->NextSiblingElement("Group")) {
        std::string id = xmlAttrString(item, "id", std::string());
        if (id.empty())
            continue;
        std::vector<std::unique_ptr<JEvent>> events;
        readEventsFromXml(events, item, EventValue(this));
        // A later group with the same id replaces the earlier one.
        groups_[id] = std::move(events);
    }
    controlEvent_ = xmlAttrString(element, "event", controlEvent_);
    enabled_ = xmlAttrBool(element, "enable", enabled_);
}

void EventSwitchWidget::willAppear()
{
    Widget::willAppear();
    for (const auto& entry : cases_)
        subscribe(entry.first);
    subscribe(controlEvent_);
}

void EventSwitchWidget::willDisappear()
{
    unsubscribeAll();
    Widget::willDisappear();
}

bool EventSwitchWidget::onEvent(const Event& event)
{
    // Cases are checked before the control event, so an event that is both is answered under the
    // old setting.
    if (enabled_) {
        auto found = cases_.find(event.name);
        if (found != cases_.end())
            fireGroup(found->second);
    }
    if (!controlEvent_.empty() && event.name == controlEvent_) {
        Json* data = event.data.json();
        // Missing data or a missing "enable" switches the widget off.
        enabled_ = data != nullptr && data->get("enable").asBoolOr(false);
    }
    return false;
}

void EventSwitchWidget::fireGroup(const std::string& groupId)
{
    auto found = groups_.find(groupId);
    if (found == groups_.end())
        return;
    // The insert fails while the group is still being sent, which ends a loop such as case "a"
    // firing a group that itself sends "a".
    if (!firing_.insert(groupId).second) {
        ofLog(OF_LOG_ERROR, fmt::format("event switch {}: group {} answers its own case; not sent again", getName(),
                                        groupId));
        return;
    }
    // The group stays alive while sent: groups change only when loaded.
    for (const std::unique_ptr<JEvent>& event : found->second)
        sendEvent(event.get());
    firing_.erase(groupId);
}

void EventSwitchWidget::describe(std::string& out) const
{
    out += enabled_ ? " enabled=1" : " enabled=0";
}
