/*
 * Handles one command itself and passes the others, with their result, to Layout.
 */
#include "menus/LayoutAlphabetViewPortrait.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "screens/ScreenServices.h"

bool LayoutAlphabetViewPortrait::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd != "selectElement")
        return Layout::handleCommand(cmd, params);
    // Without parameters no message is queued and the picker just goes back.
    if (!params.empty())
        ScreenServices::addMessage(kSelectMessage, params.front());
    CommandDispatcher::instance().dispatch(Command("layout", {"back"}, std::string()));
    return true;
}
