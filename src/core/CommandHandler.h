#pragma once

#include <string>
#include <vector>

// Receiver of commands. A handler is registered and unregistered by its owner.
class CommandHandler {
public:
    virtual ~CommandHandler();
    // Returns true when the command was handled; by default nothing is.
    virtual bool handleCommand(const std::string& cmd, const std::vector<std::string>& params);
};
