#pragma once

#include <deque>
#include <string>

// A first-in first-out list of message texts.
class SimpleMessageQueue {
public:
    SimpleMessageQueue() = default;

    void push(const std::string& message) { messages_.push_back(message); }
    // Removes and returns the oldest message; "" when there is none.
    std::string pop();
    void clear() { messages_.clear(); }
    bool empty() const { return messages_.empty(); }

private:
    std::deque<std::string> messages_;
};
