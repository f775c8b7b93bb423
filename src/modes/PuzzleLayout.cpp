/*
 * Ties the puzzle's boxes, target name and pane command to the stages of the landscape screen. The
 * command handler is registered in willAppear() and removed in didDisappear(), so it covers the
 * whole time on screen. Commands not handled here go on to the base screen.
 */
#include "modes/PuzzleLayout.h"

#include "ads/FullscreenPromoOperator.h"
#include "core/CommandDispatcher.h"
#include "model/Game.h"
#include "screens/ScreenServices.h"
#include "ui/PaneControllerWidget.h"

PuzzleLayout::PuzzleLayout() = default;

PuzzleLayout::~PuzzleLayout()
{
    // Covers a screen destroyed without passing through didDisappear().
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
}

void PuzzleLayout::willAppear()
{
    LayoutGroupsLandscape::willAppear();
    readTarget();
    CommandDispatcher::instance().registerHandler(kHandlerName, this);
}

void PuzzleLayout::didAppear()
{
    LayoutGroupsLandscape::didAppear();
    if (isWinDialogDue())
        showWinDialog();
    Game* game = ScreenServices::currentGame();
    // Calls the base version directly, past this class's own handleCommand().
    LayoutGroupsLandscape::handleCommand("left_pane",
                                         {game != nullptr && game->isCompleted() ? "log_panel" : "game"});
}

void PuzzleLayout::willDisappear()
{
    // Posted before the base class starts its own work for leaving.
    postTarget();
    LayoutGroupsLandscape::willDisappear();
}

void PuzzleLayout::didDisappear()
{
    unsubscribeAll();
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
    LayoutGroupsLandscape::didDisappear();
}

bool PuzzleLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "msg_box" && !params.empty())
        return handleMessageBox(params);
    if (cmd == "change_pane") {
        changePane(params);
        return true;
    }
    return LayoutGroupsLandscape::handleCommand(cmd, params);
}

void PuzzleLayout::changePane(const std::vector<std::string>& params)
{
    auto* left = findChildAs<PaneControllerWidget>("left", true);
    if (left == nullptr)
        return;
    std::string pane = params.empty() ? "hints" : params[0];
    // Asking for "hints" while it is open turns into "back", so the same button can open and close
    // it.
    if (pane == "hints" && left->getCurrentPane() == "hints")
        pane = "back";
    left->showPane(pane, params.size() > 1 ? params[1] : std::string());
}

void PuzzleLayout::dialogWillShow(Dialog* dialog, uint64_t tag)
{
    if (tag == kWinTag)
        setWinIcon(dialog);
}

void PuzzleLayout::dialogDidClose(Dialog*, uint64_t tag)
{
    if (tag == kWinTag)
        FullscreenPromoOperator::instance().show();
}

void PuzzleLayout::dumpState(std::string& out) const
{
    LayoutGroupsLandscape::dumpState(out);
    dumpPuzzle(out);
}
