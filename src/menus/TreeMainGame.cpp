/*
 * Handles the episode tree's commands and the answers to the questions they raise. A reset, or
 * playing a completed episode, stores the package in pendingPackage_ and opens a message box;
 * dialogDidClose later picks the stored package up and uses the box's tag to tell the two cases
 * apart. An episode that needs no question goes straight to playEpisode or episodeLocked. A
 * confirmed reset feeds "play_episode" back into handleCommand, so it passes the same checks.
 */
#include "menus/TreeMainGame.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "screens/ScreenServices.h"
#include "ui/Dialog.h"
#include "ui/JMessageBox.h"

namespace {

void askTreeQuestion(DialogDelegate* delegate, uint64_t tag, const std::string& text)
{
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(delegate, tag, text, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

} // namespace

void TreeMainGame::willAppear()
{
    Layout::willAppear();
    // The cast selects one of the three base classes, so the event carries a Layout pointer.
    sendNamedEvent("event_maingamemenu_willappear", EventValue(static_cast<Layout*>(this)),
                   EventValue(pendingPackage_));
}

bool TreeMainGame::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "show_reset") {
        CommandDispatcher::instance().dispatch(Command("toggle", {}, "reset"));
        return true;
    }
    if (cmd == "reset") {
        if (!params.empty()) {
            pendingPackage_ = params[0];
            askTreeQuestion(this, kResetBoxTag, "MESSAGEBOX_RESET_CONFIRM");
        }
        return true;
    }
    if (cmd != "play_episode" || params.empty())
        return Layout::handleCommand(cmd, params);
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return false;
    Game* chosen = flow->getGame(params[0]);
    if (chosen != nullptr && chosen->isCompleted()) {
        pendingPackage_ = params[0];
        askTreeQuestion(this, kReplayBoxTag, "TREE_MAIN_GAME_CLICKED_COMPLETED_EPISODE");
        // The "play_episode" branch returns false on every path, even after starting a game or
        // asking a question.
        return false;
    }
    // Here "main_game" becomes the flow's current episode, while any other name is used as given.
    const std::string package = params[0] == "main_game" ? flow->getEpisodeToPlay() : params[0];
    Game* game = flow->getGame(package);
    if (game == nullptr)
        return false;
    if (game->canBeOpened())
        playEpisode(package, params.size() > 1 ? params[1] : std::string());
    else
        episodeLocked(package);
    return false;
}

void TreeMainGame::playEpisode(const std::string& package, const std::string& param)
{
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr)
        return;
    services->postFirstShowPlanet(package);
    services->runProgramCommand("play_episode", {package, param, "1"});
}

void TreeMainGame::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // Told apart by dialog id before the tag is looked at, so a left answer in this box is never
    // taken as consent to a replay or reset.
    if (dialog != nullptr && dialog->getDialogId() == "no_mana") {
        ScreenServices* services = ScreenServices::instance();
        if (box != nullptr && box->getResult() == JMessageBox::kResultLeft && services != nullptr)
            services->changeLayout("ShopMoney", std::string());
        return;
    }
    if (box == nullptr || box->getResult() != JMessageBox::kResultLeft)
        return;
    if (tag == kReplayBoxTag) {
        // Played again, not reset: it opens on its game screen, whatever its
        // completion left pending on the way out of it.
        if (GameFlow* flow = ScreenServices::gameFlow())
            flow->settleCompletionExits(pendingPackage_);
        // Calls playEpisode directly, because "play_episode" would find the game completed and ask
        // the same question again.
        playEpisode(pendingPackage_, std::string());
        return;
    }
    if (tag != kResetBoxTag)
        return;
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return;
    if (pendingPackage_ == "main_game") {
        for (const std::string& name : flow->getLogicGame().getPackageNames()) {
            LogicEpisode* episode = flow->getLogicGame().getEpisode(name);
            if (episode != nullptr && episode->getGameType() == GameTypes::kMain)
                flow->resetGame(name);
        }
        // The alias names a group, so after the loop it is replaced by a real package that can be
        // reset, made current and played below.
        pendingPackage_ = "main_game_1";
    }
    // The reset comes before "play_episode": a game still completed at that point would raise the
    // replay question instead of starting.
    flow->resetGame(pendingPackage_);
    flow->setCurrentGame(pendingPackage_);
    handleCommand("play_episode", {pendingPackage_});
}

void TreeMainGame::describe(std::string& out) const
{
    Layout::describe(out);
    out += " pending=" + (pendingPackage_.empty() ? std::string("-") : pendingPackage_);
}
