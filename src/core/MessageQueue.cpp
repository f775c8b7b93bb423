/*
 * Keeps text lists in a map by name, creating one on the first add and erasing it when a pop
 * leaves it empty.
 */
#include "core/MessageQueue.h"

#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Trace.h"

void MessageQueue::addMessage(const std::string& name, const std::string& text)
{
    // Looked up again after the send: a statistics listener may use the lists.
    const bool replaces = name == "REACTION_RESULT" && hasMessage(name);
    if (replaces)
        sendNamedEvent(kEventCommonSendStatCstring, "STAT_ERROR", "addMessage(REACTION_RESULT)");
    // Taken only after the event, since a listener that pops the last message erases the list and
    // would leave an earlier reference dangling.
    SimpleMessageQueue& list = lists_[name];
    if (replaces)
        list.clear();
    list.push(text);
    Trace::write("message", name + " " + text);
}

std::string MessageQueue::popMessage(const std::string& name)
{
    auto found = lists_.find(name);
    if (found == lists_.end())
        return std::string();
    std::string message = found->second.pop();
    if (found->second.empty())
        lists_.erase(found);
    return message;
}

void MessageQueue::clearMessages(const std::string& name)
{
    auto found = lists_.find(name);
    if (found != lists_.end())
        found->second.clear();
}

bool MessageQueue::hasMessage(const std::string& name) const
{
    auto found = lists_.find(name);
    // A cleared list stays in the map, so finding the name alone doesn't prove a message waits.
    return found != lists_.end() && !found->second.empty();
}
