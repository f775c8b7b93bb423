/*
 * Builds events that either own their name or borrow the caller's, and forms the text of their
 * values for the trace.
 */
#include "core/Event.h"

// The reference `name` is bound to the event's own copy, which is declared earlier in the class
// and so already constructed. Copying is deleted because a copied reference would still point into
// the first event.
Event::Event(const std::string& eventName, EventValue eventSender, EventValue eventData)
    : ownName_(eventName), name(ownName_), sender(eventSender), data(eventData)
{
}

// ownName_ stays empty here, so the caller's string must outlive the event.
Event::Event(BorrowName, const std::string& eventName, EventValue eventSender, EventValue eventData)
    : name(eventName), sender(eventSender), data(eventData)
{
}

Event::~Event() = default;

std::string Event::valuesText() const
{
    bool withSender = sender.hasObjectText();
    std::string text = withSender ? sender.toString() : std::string();
    // When the sender has no text of its own, data that is the same object is still written, so it
    // is not lost from the trace.
    if (data.isNone() || (withSender && data.isSameObject(sender)))
        return text;
    std::string dataText = data.toString();
    if (!text.empty() && !dataText.empty())
        text += ' ';
    return text + dataText;
}
