/*
 * Takes a dying handler out of the registry; by default handles no command.
 */
#include "core/CommandHandler.h"

#include "core/CommandDispatcher.h"

CommandHandler::~CommandHandler()
{
    CommandDispatcher::forgetHandler(this);
}

bool CommandHandler::handleCommand(const std::string&, const std::vector<std::string>&)
{
    return false;
}
