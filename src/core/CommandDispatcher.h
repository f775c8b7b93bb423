#pragma once

#include <functional>
#include <map>
#include <string>

class CommandHandler;
struct Command;

// The process-wide registry of command handlers by name. It owns none of them
// and takes no lock.
class CommandDispatcher {
public:
    // Called with every command before its delivery.
    using Observer = std::function<void(const Command&)>;

    // The registry, created on first use and never destroyed.
    static CommandDispatcher& instance();

    // The name now maps to the handler, replacing an earlier registration.
    void registerHandler(const std::string& name, CommandHandler* handler);
    // Removes the name when it maps to `handler`, or whatever it maps to when
    // `handler` is null; a newer registration under the name survives its predecessor.
    void unregisterHandler(const std::string& name, CommandHandler* handler);
    // Hands the command to its handler; false when nobody is registered under its name.
    bool dispatch(const Command& command);

    void setObserver(Observer observer) { observer_ = std::move(observer); }

private:
    CommandDispatcher() = default;

    std::map<std::string, CommandHandler*, std::less<>> handlers_;
    Observer observer_;
};
