#pragma once

#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/Layout.h"

#include <cstdint>
#include <string>
#include <vector>

// The mini-games menu (class "MiniGamesMenu"): the best score kept for each of
// the two mini-game packages ("zuzaverur", "zarovuda"), their play or lock
// widgets, and a reset after a question. Its buttons send "layout" (screen,
// parameter), "play" (screen) and "reset" (name of a widget whose properties
// "msg" and "game" give the question and the game). A box's close slides the
// animators "reset_anim" out and "leader_anim" in; a yes resets the package
// of the game (lower case) and opens the screen of the game's name. It
// refreshes on every appearance and on "e_game_unlocked" while shown. Main
// thread only.
class MiniGamesMenu : public Layout, public DialogDelegate, public EventListener {
public:
    MiniGamesMenu();
    ~MiniGamesMenu() override;

    void willAppear() override;
    void willDisappear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    bool onEvent(const Event& event) override;

    void refresh();
    const std::string& getPendingGame() const { return pendingGame_; }

private:
    void refreshPackage(const std::string& package, const std::string& scoreLabel, const std::string& playName,
                        const std::string& lockName);
    void askReset(const std::string& widgetName);

    std::string pendingGame_;
};
