/*
 * Keeps one list of listeners per event name and hands each sent event to a copy of its list, so
 * listeners may subscribe, unsubscribe, send again or be destroyed while a delivery runs. Each
 * delivery registers its copy in a stack; destroying a listener blanks its slots there, which is
 * how nested sends avoid calling a dead object. The free functions build short-lived events on the
 * stack and pass them to the same bus.
 */
#include "core/EventDispatcher.h"

#include "core/Event.h"
#include "core/EventListener.h"
#include "core/JEvent.h"
#include "core/XmlUtils.h"

#include <algorithm>

namespace {
// Never deleted, so listeners destroyed late in program shutdown can still reach the bus.
EventDispatcher* g_eventDispatcher = nullptr;
}

EventDispatcher& EventDispatcher::instance()
{
    if (!g_eventDispatcher)
        g_eventDispatcher = new EventDispatcher();
    return *g_eventDispatcher;
}

bool EventDispatcher::created()
{
    return g_eventDispatcher != nullptr;
}

void EventDispatcher::subscribe(EventListener* listener, const std::string& name)
{
    if (!listener || name.empty())
        return;
    // Indexing creates the list on the first subscription to a name. Lists emptied later stay in
    // the map.
    std::vector<EventListener*>& list = lists_[name];
    if (std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
}

// Only the stored list changes: a delivery under way works from its own copy and may still call
// this listener once.
void EventDispatcher::unsubscribe(EventListener* listener, const std::string& name)
{
    if (!listener || name.empty())
        return;
    auto found = lists_.find(name);
    if (found == lists_.end())
        return;
    std::vector<EventListener*>& list = found->second;
    auto at = std::find(list.begin(), list.end(), listener);
    if (at != list.end())
        list.erase(at);
}

void EventDispatcher::unsubscribeAll(EventListener* listener)
{
    if (!listener)
        return;
    for (auto& entry : lists_) {
        std::vector<EventListener*>& list = entry.second;
        auto at = std::find(list.begin(), list.end(), listener);
        if (at != list.end())
            list.erase(at);
    }
}

void EventDispatcher::forgetListener(EventListener* listener)
{
    // Leaving the lists stops future sends; the loop below also clears the copies held by
    // deliveries already running.
    unsubscribeAll(listener);
    for (std::span<EventListener*> snapshot : deliveries_)
        std::replace(snapshot.begin(), snapshot.end(), listener, static_cast<EventListener*>(nullptr));
}

bool EventDispatcher::send(const Event* event)
{
    if (!event)
        return false;
    // The observer runs before the lookup, so it also sees events that have no listeners.
    if (observer_)
        observer_(*event);
    auto found = lists_.find(event->name);
    if (found == lists_.end())
        return false;

    // The snapshot lives on the stack for the usual few listeners.
    const std::vector<EventListener*>& list = found->second;
    constexpr std::size_t kInline = 16;
    EventListener* inlineSnapshot[kInline];
    std::vector<EventListener*> heapSnapshot;
    std::span<EventListener*> snapshot;
    // Up to 16 listeners are copied to the array; with 17 the heap vector is used.
    if (list.size() <= kInline) {
        std::copy(list.begin(), list.end(), inlineSnapshot);
        snapshot = std::span<EventListener*>(inlineSnapshot, list.size());
    } else {
        heapSnapshot = list;
        snapshot = std::span<EventListener*>(heapSnapshot);
    }

    // Registered before the first call, so that a listener destroyed by another one's handler can
    // be blanked in this copy.
    deliveries_.push_back(snapshot);
    bool consumed = false;
    for (std::size_t i = 0; i < snapshot.size() && !consumed; ++i) {
        // Cleared when the listener was destroyed during this delivery.
        if (EventListener* listener = snapshot[i])
            consumed = listener->onEvent(*event);
    }
    // Nested sends have removed their own entries by now, so the last entry is this one; it must
    // go before the arrays it points to do.
    deliveries_.pop_back();
    return consumed;
}

bool sendEvent(const Event* event)
{
    return EventDispatcher::instance().send(event);
}

bool sendNamedEvent(const std::string& name, EventValue sender, EventValue data)
{
    // Borrowing the name is fine because the event ends with this call, while the caller's string
    // is still alive.
    Event event(Event::BorrowName(), name, sender, data);
    return EventDispatcher::instance().send(&event);
}

bool sendJEvent(const std::string& name, EventValue sender, const std::string& jsonText)
{
    JEvent event(JEvent::BorrowName(), name, sender, jsonText);
    return EventDispatcher::instance().send(&event);
}

void readEventsFromXml(std::vector<std::unique_ptr<JEvent>>& events, const TiXmlElement* element, EventValue sender)
{
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("Event"); child;
         child = child->NextSiblingElement("Event")) {
        std::string id = xmlAttrString(child, "id", std::string());
        // An element without an id has no name to be sent under, so it is skipped and the rest are
        // still read.
        if (id.empty())
            continue;
        events.push_back(std::make_unique<JEvent>(id, sender, xmlText(child, std::string())));
    }
}
