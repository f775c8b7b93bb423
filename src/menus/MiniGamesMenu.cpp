/*
 * Keeps two packages' widgets in step with the game model and carries a reset through a question
 * box. The event subscription lasts from appearing to disappearing, and both the appearance and
 * the event lead to the same refresh. A reset spans two calls: askReset stores the game's name in
 * pendingGame_ and dialogDidClose takes it out, so that field links the question to its answer.
 */
#include "menus/MiniGamesMenu.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <cctype>

MiniGamesMenu::MiniGamesMenu() = default;

MiniGamesMenu::~MiniGamesMenu()
{
    endLiveness();
    unsubscribeAll();
}

void MiniGamesMenu::willAppear()
{
    Layout::willAppear();
    // Catches unlocks that happened while the screen was not subscribed.
    refresh();
    subscribe("e_game_unlocked");
}

void MiniGamesMenu::willDisappear()
{
    Layout::willDisappear();
    unsubscribeAll();
}

void MiniGamesMenu::refresh()
{
    refreshPackage("zuzaverur", "mt_score_value", "play_zuzaverur", "locked_zuzaverur");
    if (Widget* reset = findChild("btn_reset_mt", true))
        reset->setVisible(false);
    refreshPackage("zarovuda", "bej_score_value", "play_zarovuda", "locked_zarovuda");
}

// Without a game flow or the package's game, the label keeps its text and the package counts as
// locked.
void MiniGamesMenu::refreshPackage(const std::string& package, const std::string& scoreLabel,
                                   const std::string& playName, const std::string& lockName)
{
    auto* label = findChildAs<Label>(scoreLabel, true);
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    bool unlocked = false;
    if (game != nullptr) {
        if (label != nullptr)
            label->setText(true, std::to_string(game->getUserDataScore()));
        unlocked = game->isUnlocked();
    }
    Widget* play = findChild(playName, true);
    Widget* lock = findChild(lockName, true);
    // The two are switched only as a pair; a layout with just one of them keeps it as it was.
    if (play != nullptr && lock != nullptr) {
        play->setVisible(unlocked);
        lock->setVisible(!unlocked);
    }
}

bool MiniGamesMenu::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (Layout::handleCommand(cmd, params))
        return true;
    ScreenServices* services = ScreenServices::instance();
    // The screen's buttons always name a screen; a command without one does nothing.
    if (cmd == "layout" || cmd == "play") {
        if (params.empty())
            return false;
        // Only "layout" passes a second parameter on: {"A", "B"} opens A with "B" for "layout",
        // but with an empty string for "play".
        if (services != nullptr)
            services->changeLayout(params[0], cmd == "layout" && params.size() > 1 ? params[1] : std::string());
        return true;
    }
    if (cmd == "reset") {
        if (params.empty())
            return false;
        askReset(params[0]);
        return true;
    }
    return false;
}

void MiniGamesMenu::askReset(const std::string& widgetName)
{
    Widget* widget = findChild(widgetName, true);
    if (widget == nullptr)
        return;
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(this, 0, widget->getString("msg"), "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    pendingGame_ = widget->getString("game");
}

void MiniGamesMenu::dialogDidClose(Dialog* dialog, uint64_t /*tag*/)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr)
        return;
    CommandDispatcher& dispatcher = CommandDispatcher::instance();
    dispatcher.dispatch(Command("hide", {}, "reset_anim"));
    dispatcher.dispatch(Command("show", {}, "leader_anim"));
    const std::string game = pendingGame_;
    // Cleared whichever button was pressed, so that a later box cannot act on an old name; the
    // copy serves the rest of this call.
    pendingGame_.clear();
    if (box->getResult() != JMessageBox::kResultLeft || game.empty())
        return;
    // Packages are looked up in lower case while the screen keeps the given spelling: "Zarovuda"
    // resets "zarovuda" and opens "Zarovuda". The cast to unsigned char is needed because tolower
    // is undefined for negative values other than EOF.
    std::string package = game;
    for (char& c : package)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow != nullptr && flow->getGame(package) != nullptr)
        flow->resetGame(package);
    // Runs even when no such game was found to reset.
    handleCommand("play", {game});
}

bool MiniGamesMenu::onEvent(const Event& event)
{
    if (event.name == "e_game_unlocked")
        refresh();
    return false;
}
