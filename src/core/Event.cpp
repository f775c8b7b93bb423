#include "core/Event.h"

Event::Event(const std::string& eventName, EventValue eventSender, EventValue eventData)
    : ownName_(eventName), name(ownName_), sender(eventSender), data(eventData)
{
}

Event::Event(BorrowName, const std::string& eventName, EventValue eventSender, EventValue eventData)
    : name(eventName), sender(eventSender), data(eventData)
{
}

Event::~Event() = default;
