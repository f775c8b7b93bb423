#pragma once

#include <string>

class Event;

// Receiver of events from the bus. A listener is taken off every list when it
// is destroyed, and is not called by a delivery already under way.
class EventListener {
public:
    virtual ~EventListener();

    // Returns true when the event was consumed; later listeners then do not see it.
    virtual bool onEvent(const Event& event) = 0;

    // These create the bus when it does not exist yet.
    void subscribe(const std::string& name);
    void unsubscribe(const std::string& name);
    // Leaves every list; never creates the bus.
    void unsubscribeAll();
};
