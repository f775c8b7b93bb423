/*
 * Mirrors the completion state of the puzzle packages in the widgets and routes their buttons to
 * play, replay or reset. A question is answered later through `dialogDidClose`, which receives
 * just the dialog and a tag; `selected_` carries the package from the question to the answer. Both
 * play paths meet in `playPuzzle`, and a confirmed reset goes back through `handleCommand`.
 */
#include "menus/PuzzlesMenu.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"

PuzzlesMenu::PuzzlesMenu() = default;

PuzzlesMenu::~PuzzlesMenu()
{
    endLiveness();
}

void PuzzlesMenu::willAppear()
{
    Layout::willAppear();
    refreshPuzzles();
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->clearNewFlagForType("puzzle");
}

void PuzzlesMenu::refreshPuzzles()
{
    Widget* puzzles = findChild("puzzles", true);
    GameFlow* flow = ScreenServices::gameFlow();
    if (puzzles == nullptr || flow == nullptr)
        return;
    const Widget::ChildList& entries = puzzles->getChildren();
    for (size_t i = 0; i < entries.size(); ++i) {
        Widget* entry = entries[i];
        if (entry == nullptr)
            continue;
        // An entry without a package, or with one the game flow does not know, keeps the look its
        // layout gave it.
        const std::string package = entry->getString("game");
        Game* game = package.empty() ? nullptr : flow->getGame(package);
        if (game == nullptr)
            continue;
        const bool completed = game->isCompleted();
        if (Widget* ready = entry->findChild("ready", true))
            ready->setVisible(completed);
        // Both states are written, so a package that was reset loses its "ready" look at the next
        // refresh.
        if (auto* play = entry->findChildAs<JButton>("play", true))
            play->setState(completed ? "ready" : JButton::kStateNormal);
    }
}

bool PuzzlesMenu::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    // The base class goes first; a command it handles never reaches the cases below.
    if (Layout::handleCommand(cmd, params))
        return true;
    if (cmd == "play_episode") {
        if (params.empty())
            return true;
        GameFlow* flow = ScreenServices::gameFlow();
        Game* game = flow != nullptr ? flow->getGame(params[0]) : nullptr;
        if (game == nullptr)
            return true;
        if (game->isCompleted())
            ask(params[0], kReplayTag, "PUZZLE_GAME_CLICKED_COMPLETED_EPISODE");
        else
            playPuzzle(params[0], params.size() > 1 ? params[1] : std::string());
        return true;
    }
    if (cmd == "show_reset") {
        // "toggle" is a command that `ResetBtnAnimator` answers by sliding its widgets in or out.
        CommandDispatcher::instance().dispatch(Command("toggle", {}, "reset"));
        return true;
    }
    if (cmd == "reset") {
        if (params.empty())
            return false;
        // The name is not checked here; `dialogDidClose` looks the package up before it resets
        // anything.
        ask(params[0], kResetTag, "PUZ_MSG_RESET_CONFIRM");
        return true;
    }
    // Repeats the whole appearance, clearing of the "new" mark included, and still reports the
    // command as not handled.
    if (cmd == "refresh")
        willAppear();
    return false;
}

void PuzzlesMenu::ask(const std::string& package, uint64_t tag, const std::string& question)
{
    // One name serves both kinds of question, so a later question replaces the package of an
    // earlier one.
    selected_ = package;
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(this, tag, question, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

void PuzzlesMenu::playPuzzle(const std::string& package, const std::string& parameter)
{
    // Comes before the program command, so the package is already current when the program is told
    // to start it.
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->setCurrentGame(package);
    if (ScreenServices* services = ScreenServices::instance())
        services->runProgramCommand("play_episode", {package, parameter, "1"});
}

void PuzzlesMenu::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // The left button is the "yes" of the question; any other result leaves everything as it was.
    if (box == nullptr || box->getResult() != JMessageBox::kResultLeft)
        return;
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr || flow->getGame(selected_) == nullptr)
        return;
    if (tag == kReplayTag) {
        playPuzzle(selected_, std::string());
    } else if (tag == kResetTag) {
        flow->resetGame(selected_);
        const std::string package = selected_;
        // Goes through the command and not straight to `playPuzzle`, so completion is judged anew
        // after the reset: a package no longer completed starts at once.
        handleCommand("play_episode", {package});
    }
}
