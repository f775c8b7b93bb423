/*
 * Forwards a listener's subscriptions to the process-wide bus and has the bus forget the listener
 * on destruction.
 */
#include "core/EventListener.h"

#include "core/EventDispatcher.h"

EventListener::~EventListener()
{
    // With no bus there are no lists to leave, and calling `instance` would create one.
    if (EventDispatcher::created())
        EventDispatcher::instance().forgetListener(this);
}

void EventListener::subscribe(const std::string& name)
{
    EventDispatcher::instance().subscribe(this, name);
}

void EventListener::unsubscribe(const std::string& name)
{
    EventDispatcher::instance().unsubscribe(this, name);
}

void EventListener::unsubscribeAll()
{
    if (EventDispatcher::created())
        EventDispatcher::instance().unsubscribeAll(this);
}
