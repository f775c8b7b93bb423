/*
 * Moves the oldest text out before dropping its slot, so the characters are not copied.
 */
#include "core/SimpleMessageQueue.h"

std::string SimpleMessageQueue::pop()
{
    if (messages_.empty())
        return std::string();
    std::string oldest = std::move(messages_.front());
    messages_.pop_front();
    return oldest;
}
