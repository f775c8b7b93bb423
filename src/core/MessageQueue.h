#pragma once

#include "core/SimpleMessageQueue.h"

#include <map>
#include <string>

// Named message lists through which screens hand small texts to the screens
// that follow them. Names are compared byte-wise. Main thread only.
class MessageQueue {
public:
    // Appends the text to the named list. At most one "REACTION_RESULT" waits:
    // a newer one replaces the older, and the loss is reported as a statistics error.
    void addMessage(const std::string& name, const std::string& text);
    // Takes the oldest message of the list ("" when there is none); a list that
    // becomes empty loses its name.
    std::string popMessage(const std::string& name);
    // Empties the list, keeping its name.
    void clearMessages(const std::string& name);
    bool hasMessage(const std::string& name) const;

private:
    std::map<std::string, SimpleMessageQueue, std::less<>> lists_;
};
