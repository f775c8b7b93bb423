#include "animation/ActionSendCmd.h"

#include "core/CommandDispatcher.h"

#include <tinyxml.h>

#include <vector>

ActionSendCmd::ActionSendCmd() = default;

ActionSendCmd::~ActionSendCmd() = default;

void ActionSendCmd::apply(float)
{
    // Done before the handler runs: a handler that restarts or finishes this
    // tree finds the action done (the restart makes it ready again) instead of
    // sending the command a second time from inside the first.
    setFinished(true);
    if (!command_.cmd.empty())
        CommandDispatcher::instance().dispatch(command_);
}

bool ActionSendCmd::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    std::vector<Command> read;
    readCommandFromXml(element, read);
    command_ = read.empty() ? Command() : std::move(read.front());
    command_.id.clear();
    // Unlike the command lists of buttons, the first parameter is always there.
    if (element == nullptr || element->Attribute("param") == nullptr)
        command_.params.insert(command_.params.begin(), std::string());
    return true;
}
