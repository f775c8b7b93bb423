#include "core/CommandHandler.h"

CommandHandler::~CommandHandler() = default;

bool CommandHandler::handleCommand(const std::string&, const std::vector<std::string>&)
{
    return false;
}
