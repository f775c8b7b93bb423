#include "core/CommandDispatcher.h"

#include "core/Command.h"
#include "core/CommandHandler.h"

namespace {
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
    handlers_[name] = handler;
}

void CommandDispatcher::unregisterHandler(const std::string& name, CommandHandler* handler)
{
    auto found = handlers_.find(name);
    if (found != handlers_.end() && (!handler || found->second == handler))
        handlers_.erase(found);
}

bool CommandDispatcher::dispatch(const Command& command)
{
    if (observer_)
        observer_(command);
    auto found = handlers_.find(command.handler);
    if (found == handlers_.end())
        return false;
    // Taken out before the call: the handler may change the registry.
    CommandHandler* handler = found->second;
    if (!handler)
        return false;
    return handler->handleCommand(command.cmd, command.params);
}
