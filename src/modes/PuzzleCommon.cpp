/*
 * Behaviour shared by puzzle screens: it announces a win, shows the refusal boxes, passes the
 * target element's name to the message queue and writes a state line. Texts and names come from
 * parameters of the current episode, which read as empty without a game or an episode. The win is
 * announced once per game through a mark that isWinDialogDue tests and showWinDialog sets.
 * readTarget has to run before postTarget, which sends the stored name.
 */
#include "modes/PuzzleCommon.h"

#include "core/MessageQueue.h"
#include "model/Game.h"
#include "model/LogicEpisode.h"
#include "modes/PuzzleGame.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "ui/Dialog.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Layout.h"

namespace puzzle_common_detail {

const char* const kShowWinDialog = "showWinDlg";
const char* const kContinue = "CONTINUE";

std::string episodeParameter(const std::string& key)
{
    Game* game = ScreenServices::currentGame();
    LogicEpisode* episode = game != nullptr ? game->getEpisode() : nullptr;
    return episode != nullptr ? episode->getParameter(key) : std::string();
}

} // namespace puzzle_common_detail

PuzzleCommon::PuzzleCommon() = default;

PuzzleCommon::~PuzzleCommon() = default;

bool PuzzleCommon::isWinDialogDue() const
{
    Game* game = ScreenServices::currentGame();
    // Only the exact text "1" counts as already shown.
    return game != nullptr && game->isCompleted() && game->getString(puzzle_common_detail::kShowWinDialog) != "1";
}

void PuzzleCommon::showWinDialog()
{
    // The box is made on first use and kept; later calls only fill it again.
    if (winBox_ == nullptr) {
        winBox_ = std::make_unique<JMessageBox>(kWinBoxFile);
        winBox_->setXmlFile(kWinBoxFile);
    }
    const std::string text = puzzle_common_detail::episodeParameter("winMsg");
    if (Game* game = ScreenServices::currentGame()) {
        // Marked and saved before the box is filled, so isWinDialogDue already answers false while
        // the box is up.
        game->set(puzzle_common_detail::kShowWinDialog, "1");
        game->saveToFile();
    }
    if (ScreenServices* services = ScreenServices::instance())
        services->fillMessageBox(winBox_.get(), getDialogDelegate(), kWinTag, text, puzzle_common_detail::kContinue,
                                 std::string());
}

void PuzzleCommon::setWinIcon(Dialog* dialog)
{
    const std::string icon = puzzle_common_detail::episodeParameter("winIcon");
    Widget* holder = dialog != nullptr ? dialog->findChild("icon", true) : nullptr;
    // Without an icon name or a holder the dialog keeps the picture it has.
    if (holder == nullptr || icon.empty())
        return;
    if (JImage* old = holder->findChildAs<JImage>("img", true)) {
        // An owned picture goes with its removal; only one that is not is
        // deleted here (the flag is read before the removal may delete it).
        const bool owned = old->isOwnedByParent();
        // The search reaches below the holder, so the picture is taken out through its own parent.
        if (Widget* parent = old->getParent())
            parent->removeChild(old);
        if (!owned)
            delete old;
    }
    // The same name as the one searched for above, so the next call finds this picture and
    // replaces it.
    auto* image = new JImage("img");
    image->setOwnedByParent(true);
    // Taken by name when it loads, given back when it goes with the box.
    image->setImageName(icon);
    image->setAutoSize(false);
    // The frame is relative to the holder, hence the origin 0, 0 and only the holder's width and
    // height.
    image->setFrame(ofRectangle(0, 0, holder->getFrame().width, holder->getFrame().height));
    image->loadResources(false);
    image->willAppear();
    image->didAppear();
    holder->addChild(image, 0, true);
}

void PuzzleCommon::showNoFreeSlotBox()
{
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(getDialogDelegate(), kRefusalTag, "PUZ_NO_FREE_SLOT_MSG",
                                 puzzle_common_detail::kContinue, std::string());
}

void PuzzleCommon::showNotEnoughElementsBox()
{
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(getDialogDelegate(), kRefusalTag, "PUZ_NO_ENOUGH_ELE_MSG",
                                 puzzle_common_detail::kContinue, std::string());
}

bool PuzzleCommon::handleMessageBox(const std::vector<std::string>& params)
{
    // The caller must pass at least one entry. An unknown name shows nothing and still returns
    // true.
    if (params[0] == "no_free_slot")
        showNoFreeSlotBox();
    else if (params[0] == "no_enough_ele")
        showNotEnoughElementsBox();
    return true;
}

void PuzzleCommon::readTarget()
{
    // Keeps a copy, so a change of episode shows only after another call.
    targetName_ = puzzle_common_detail::episodeParameter("targetElement");
}

void PuzzleCommon::postTarget()
{
    ScreenServices* services = ScreenServices::instance();
    MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr;
    if (queue == nullptr)
        return;
    // Removing earlier target messages first leaves just the newest name waiting.
    queue->clearMessages(kTargetMessage);
    queue->addMessage(kTargetMessage, targetName_);
}

void PuzzleCommon::dumpPuzzle(std::string& out) const
{
    Game* game = ScreenServices::currentGame();
    // These defaults are what the line shows without a game: progress 0/0, hint "-", won 0.
    std::string progress = "0/0";
    std::string hint = "-";
    bool won = false;
    if (game != nullptr) {
        Game::Progress p = game->getProgress(false, false);
        progress = std::to_string(p.first) + "/" + std::to_string(p.second);
        std::string sources = game->getHintReaction().getSources().toString();
        // Empty sources keep the "-", so the field is not blank.
        if (!sources.empty())
            hint = sources;
        won = game->isCompleted();
    }
    out += "puzzle target=" + targetName_ + " progress=" + progress + " hint=" + hint + " won=" + (won ? "1" : "0") +
           "\n";
}
