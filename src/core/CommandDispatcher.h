#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class CommandHandler;
struct Command;

// The process-wide registry of command handlers by name. It owns none of them
// and takes no lock (main thread only). It remembers the names each handler
// holds, so a handler being destroyed leaves the registry by itself: no name
// ever maps to a deleted handler.
class CommandDispatcher {
public:
    // Called with every command before its delivery, and whether a handler
    // is registered under its name to take it.
    using Observer = std::function<void(const Command&, bool taken)>;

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

    // Removes exactly the names that still map to the handler (its destructor
    // calls this). Does nothing when the registry was never created.
    static void forgetHandler(const CommandHandler* handler);
    // The names that map to the handler now.
    std::vector<std::string> namesOf(const CommandHandler* handler) const;

private:
    CommandDispatcher() = default;
    void dropName(const CommandHandler* handler, const std::string& name);

    std::map<std::string, CommandHandler*, std::less<>> handlers_;
    // The names each handler holds; most hold one.
    std::map<const CommandHandler*, std::vector<std::string>> names_;
    Observer observer_;
};
