/*
 * Delivers commands to handlers looked up by name. Two maps mirror each other, handlers_ from name
 * to handler and names_ from handler back to its names, so a change to one has to be made in the
 * other. A handler being destroyed comes in through forgetHandler, which uses the reverse map to
 * find its entries.
 */
#include "core/CommandDispatcher.h"

#include "core/Command.h"
#include "core/CommandHandler.h"

namespace {
// A plain pointer, so that forgetHandler can see that no registry exists without creating one.
CommandDispatcher* g_commandDispatcher = nullptr;
}

CommandDispatcher& CommandDispatcher::instance()
{
    if (!g_commandDispatcher)
        g_commandDispatcher = new CommandDispatcher();
    return *g_commandDispatcher;
}

void CommandDispatcher::registerHandler(const std::string& name, CommandHandler* handler)
{
    auto found = handlers_.find(name);
    if (found != handlers_.end()) {
        // Registering the same pair again must stop here, or the name would be listed twice in
        // names_.
        if (found->second == handler)
            return;
        dropName(found->second, name);
    }
    // A null handler keeps the name in the map, but dispatch treats it as unregistered.
    handlers_[name] = handler;
    if (handler != nullptr)
        names_[handler].push_back(name);
}

void CommandDispatcher::unregisterHandler(const std::string& name, CommandHandler* handler)
{
    auto found = handlers_.find(name);
    if (found != handlers_.end() && (!handler || found->second == handler)) {
        dropName(found->second, name);
        handlers_.erase(found);
    }
}

void CommandDispatcher::dropName(const CommandHandler* handler, const std::string& name)
{
    auto held = names_.find(handler);
    if (held == names_.end())
        return;
    std::vector<std::string>& list = held->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == name) {
            // The erase invalidates the iterator, so the loop has to stop here.
            list.erase(it);
            break;
        }
    }
    if (list.empty())
        names_.erase(held);
}

void CommandDispatcher::forgetHandler(const CommandHandler* handler)
{
    if (g_commandDispatcher == nullptr || handler == nullptr)
        return;
    CommandDispatcher& registry = *g_commandDispatcher;
    auto held = registry.names_.find(handler);
    if (held == registry.names_.end())
        return;
    // The loop reads the list inside names_, so that entry is erased after it.
    for (const std::string& name : held->second) {
        auto found = registry.handlers_.find(name);
        if (found != registry.handlers_.end() && found->second == handler)
            registry.handlers_.erase(found);
    }
    registry.names_.erase(held);
}

std::vector<std::string> CommandDispatcher::namesOf(const CommandHandler* handler) const
{
    auto held = names_.find(handler);
    return held != names_.end() ? held->second : std::vector<std::string>();
}

bool CommandDispatcher::dispatch(const Command& command)
{
    auto found = handlers_.find(command.handler);
    // Taken out before the call: the handler may change the registry.
    CommandHandler* handler = found != handlers_.end() ? found->second : nullptr;
    if (observer_)
        observer_(command, handler != nullptr);
    if (handler == nullptr)
        return false;
    return handler->handleCommand(command.cmd, command.params);
}
