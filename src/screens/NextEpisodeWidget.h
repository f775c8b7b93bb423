#pragma once

#include "core/CommandHandler.h"
#include "core/EventListener.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

// "NextEpisodeWidget": a panel of two children, the one named by the property
// "base" (default "hints") while the current package is not completed and the
// one named by "next" (default "next_episode") once it is. While shown it is
// the command handler "next_episode" ("next" moves the player on) and listens
// for "e_next_episode" (moves on, refreshes, then sends
// "e_next_episode_after"; never consumed). Moving on plays the package's
// follower, or sends "back" to the current screen, or shows "GameOver" at the
// end of the main game.
class NextEpisodeWidget : public Widget, public CommandHandler, public EventListener {
public:
    static const std::string kHandlerName;

    ~NextEpisodeWidget() override;
    void willAppear() override;
    void didDisappear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    bool onEvent(const Event& event) override;

    void refresh();
    void goToNextEpisode();
};
