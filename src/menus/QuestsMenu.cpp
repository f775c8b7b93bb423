/*
 * Decides whether a package starts at once or after a question, and carries out the answer. The
 * decision sits in static methods that take the asker and the place for the package name from the
 * caller, so another screen can use them with its own dialog handling. For this menu that place is
 * `selected_`, which `dialogDidClose` reads along with the tag to tell a replay from a reset.
 */
#include "menus/QuestsMenu.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/JMessageBox.h"

QuestsMenu::QuestsMenu() = default;

QuestsMenu::~QuestsMenu()
{
    endLiveness();
}

void QuestsMenu::willAppear()
{
    Layout::willAppear();
    // Without a game flow the menu still appears and the mark simply stays.
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->clearNewFlagForType("quest");
}

bool QuestsMenu::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (Layout::handleCommand(cmd, params))
        return true;
    if (cmd == "show_reset") {
        CommandDispatcher::instance().dispatch(Command("toggle", {}, "reset"));
        return true;
    }
    if (cmd == "reset") {
        if (params.empty())
            return false;
        // The second parameter can name another question; without it the default text key is used.
        ask(params[0], kResetTag, params.size() > 1 ? params[1] : std::string("MESSAGEBOX_RESET_CONFIRM_QUEST"));
        return true;
    }
    if (cmd == "play_episode") {
        if (params.empty())
            return false;
        GameFlow* flow = ScreenServices::gameFlow();
        Game* game = flow != nullptr ? flow->getGame(params[0]) : nullptr;
        if (game == nullptr)
            return false;
        // Hands over `selected_` by reference, so a replay question leaves the package name where
        // `dialogDidClose` looks for it.
        playOrAskReplay(*game, params[0], params.size() > 1 ? params[1] : std::string(), this, selected_);
        // Reported as not handled even after the package was started or the question asked, unlike
        // "reset" and "show_reset".
        return false;
    }
    // Runs the full appearance again, then lets the command count as not handled.
    if (cmd == "refresh")
        willAppear();
    return false;
}

const char* QuestsMenu::replayQuestion(const Game& game)
{
    // The type is looked at because the callers may pass a puzzle package as well as a quest.
    return game.getGameType() == "puzzle" ? "PUZZLE_GAME_CLICKED_COMPLETED_EPISODE"
                                          : "QUEST_GAME_CLICKED_COMPLETED_EPISODE";
}

void QuestsMenu::playOrAskReplay(const Game& game, const std::string& package, const std::string& parameter,
                                 DialogDelegate* asker, std::string& asked)
{
    if (!game.isCompleted()) {
        playPackage(package, parameter);
        return;
    }
    // Stored before the box is shown, so the name is in place whenever the answer comes.
    asked = package;
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(asker, kReplayTag, replayQuestion(game), "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

void QuestsMenu::ask(const std::string& package, uint64_t tag, const std::string& question)
{
    selected_ = package;
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(this, tag, question, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

void QuestsMenu::playPackage(const std::string& package, const std::string& parameter)
{
    if (ScreenServices* services = ScreenServices::instance())
        services->runProgramCommand("play_episode", {package, parameter, "1"});
}

void QuestsMenu::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr || box->getResult() != JMessageBox::kResultLeft)
        return;
    if (tag == kReplayTag) {
        // The parameter of the first request is not kept: "play_episode" with (A, B) on a
        // completed package A, answered with yes, starts A with an empty parameter.
        playPackage(selected_, std::string());
    } else if (tag == kResetTag) {
        GameFlow* flow = ScreenServices::gameFlow();
        // "reset" asks its question without looking the package up, so an unknown name is stopped
        // here.
        if (flow == nullptr || flow->getGame(selected_) == nullptr)
            return;
        flow->resetGame(selected_);
        const std::string package = selected_;
        // Passes through the completion check again, now with the state after the reset, before
        // the package starts.
        handleCommand("play_episode", {package});
    }
}
