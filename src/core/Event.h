#pragma once

#include "core/EventValue.h"

#include <string>

// A named announcement on the event bus, with a sender and a data value whose
// meaning is fixed per event name. It does not own what the values point to.
class Event {
public:
    // Keeps its own copy of the name (events that are stored and sent later).
    explicit Event(const std::string& name, EventValue sender = EventValue(), EventValue data = EventValue());
    virtual ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // What the trace writes after the name: the sender's text form when its
    // class has one, then the data's text (skipped when the data is the sender
    // itself), joined by a space. Events with a text of their own replace it.
    virtual std::string valuesText() const;

protected:
    struct BorrowName {};
    // Refers to the caller's name without copying it; for events that live
    // only during one send.
    Event(BorrowName, const std::string& name, EventValue sender, EventValue data);

private:
    friend bool sendNamedEvent(const std::string& name, EventValue sender, EventValue data);

    std::string ownName_;

public:
    const std::string& name;
    EventValue sender;
    EventValue data;
};
