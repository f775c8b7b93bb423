#pragma once

#include <string>
#include <vector>

// Receiver of commands. A handler is registered by its owner; it may be
// unregistered early, and leaves the registry by itself when destroyed.
class CommandHandler {
public:
    virtual ~CommandHandler();
    // Returns true when the command was handled; by default nothing is.
    virtual bool handleCommand(const std::string& cmd, const std::vector<std::string>& params);
};
