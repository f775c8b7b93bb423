#pragma once

#include "core/EventValue.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Event;
class EventListener;
class JEvent;
class TiXmlElement;

// The process-wide event bus. Listeners subscribe by name; a send delivers the
// event at once, on the calling thread, to the name's listeners in subscription
// order until one consumes it. The bus takes no lock: one thread at a time.
class EventDispatcher {
public:
    // Called with every event before its delivery.
    using Observer = std::function<void(const Event&)>;

    // The bus, created on first use and never destroyed.
    static EventDispatcher& instance();
    // Whether `instance` has ever been called.
    static bool created();

    // A null listener or an empty name is ignored; a listener is on a list once.
    void subscribe(EventListener* listener, const std::string& name);
    void unsubscribe(EventListener* listener, const std::string& name);
    void unsubscribeAll(EventListener* listener);

    // Delivers the event; true when a listener consumed it. False for a null
    // event or a name nobody subscribed to.
    bool send(const Event* event);

    void setObserver(Observer observer) { observer_ = std::move(observer); }

private:
    friend class EventListener;
    EventDispatcher() = default;

    // A destroyed listener: off every list, and skipped by the deliveries under way.
    void forgetListener(EventListener* listener);

    std::map<std::string, std::vector<EventListener*>, std::less<>> lists_;
    // The snapshots of the deliveries under way, innermost last.
    std::vector<std::span<EventListener*>> deliveries_;
    Observer observer_;
};

bool sendEvent(const Event* event);
// Sends a temporary event made of the three values.
bool sendNamedEvent(const std::string& name, EventValue sender = EventValue(), EventValue data = EventValue());
// Sends a temporary event whose data is the document parsed from `jsonText`.
bool sendJEvent(const std::string& name, EventValue sender, const std::string& jsonText);

// Makes one JEvent for every "Event" child of `element` with a non-empty "id":
// the id is the name and the element's text the JSON ("{}" when it has none).
// The caller owns the events.
void readEventsFromXml(std::vector<std::unique_ptr<JEvent>>& events, const TiXmlElement* element, EventValue sender);
