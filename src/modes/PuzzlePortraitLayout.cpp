/*
 * Gives the portrait screen the same win box, target name and refusal boxes as the landscape one,
 * without a command handler or pane switching of its own. The target is read on appearing and
 * posted on leaving.
 */
#include "modes/PuzzlePortraitLayout.h"

#include "ads/FullscreenPromoOperator.h"

PuzzlePortraitLayout::PuzzlePortraitLayout() = default;

PuzzlePortraitLayout::~PuzzlePortraitLayout() = default;

void PuzzlePortraitLayout::willAppear()
{
    LayoutGroups::willAppear();
    readTarget();
}

void PuzzlePortraitLayout::didAppear()
{
    LayoutGroups::didAppear();
    if (isWinDialogDue())
        showWinDialog();
}

void PuzzlePortraitLayout::willDisappear()
{
    postTarget();
    LayoutGroups::willDisappear();
}

bool PuzzlePortraitLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "msg_box" && !params.empty())
        return handleMessageBox(params);
    return LayoutGroups::handleCommand(cmd, params);
}

void PuzzlePortraitLayout::dialogWillShow(Dialog* dialog, uint64_t tag)
{
    if (tag == kWinTag)
        setWinIcon(dialog);
}

void PuzzlePortraitLayout::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    // The base class handles the closing of every box first; the promo follows only after the win
    // box.
    LayoutGroups::dialogDidClose(dialog, tag);
    if (tag == kWinTag)
        FullscreenPromoOperator::instance().show();
}

void PuzzlePortraitLayout::dumpState(std::string& out) const
{
    LayoutGroups::dumpState(out);
    dumpPuzzle(out);
}
