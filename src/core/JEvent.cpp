/*
 * Builds an event around a parsed JSON document that lives as long as the event does.
 */
#include "core/JEvent.h"

#include "core/Json.h"

JEvent::JEvent(const std::string& eventName, EventValue eventSender, const std::string& jsonText)
    : Event(eventName, eventSender), json_(std::make_unique<Json>(jsonText))
{
    // Set in the body because the base is constructed before `json_` exists; `data` only borrows
    // the document.
    data = EventValue(json_.get());
}

JEvent::JEvent(BorrowName tag, const std::string& eventName, EventValue eventSender, const std::string& jsonText)
    : Event(tag, eventName, eventSender, EventValue()), json_(std::make_unique<Json>(jsonText))
{
    data = EventValue(json_.get());
}

JEvent::~JEvent() = default;
