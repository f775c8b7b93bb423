/*
 * Switches between two child widgets by the completion of the current game and moves the player on
 * when asked. Both the command "next" and the event lead to goToNextEpisode(), but only the event
 * refreshes the panel and reports afterwards. The handler and the subscription last from
 * willAppear() to didDisappear().
 */
#include "screens/NextEpisodeWidget.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "screens/ScreenServices.h"
#include "ui/Layout.h"

namespace {

const std::string kNextEpisodeEvent = "e_next_episode";
const std::string kNextEpisodeAfterEvent = "e_next_episode_after";

} // namespace

const std::string NextEpisodeWidget::kHandlerName = "next_episode";

NextEpisodeWidget::~NextEpisodeWidget()
{
    // Covers a widget deleted while it is still shown, without didDisappear() having run.
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
}

void NextEpisodeWidget::willAppear()
{
    Widget::willAppear();
    refresh();
    CommandDispatcher::instance().registerHandler(kHandlerName, this);
    subscribe(kNextEpisodeEvent);
}

void NextEpisodeWidget::didDisappear()
{
    unsubscribeAll();
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
    Widget::didDisappear();
}

bool NextEpisodeWidget::handleCommand(const std::string& cmd, const std::vector<std::string>& /*params*/)
{
    if (cmd != "next")
        return false;
    goToNextEpisode();
    return true;
}

bool NextEpisodeWidget::onEvent(const Event& event)
{
    // An event that carries data is left alone.
    if (event.name == kNextEpisodeEvent && event.data.isNone()) {
        goToNextEpisode();
        // Comes after the move, so the panel reads the game that is current by then.
        refresh();
        if (GameFlow* flow = ScreenServices::gameFlow())
            flow->showSwitchedToEpisode();
        sendNamedEvent(kNextEpisodeAfterEvent);
    }
    return false;
}

void NextEpisodeWidget::refresh()
{
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    // Without a game, or without one of the two children, the visibility stays as it was.
    if (game == nullptr)
        return;
    Widget* base = findChild(getString("base", "hints"), true);
    Widget* next = findChild(getString("next", "next_episode"), true);
    if (base == nullptr || next == nullptr)
        return;
    const bool completed = game->isCompleted();
    base->setVisible(!completed);
    next->setVisible(completed);
}

void NextEpisodeWidget::goToNextEpisode()
{
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    if (game == nullptr)
        return;
    const std::string next = flow->getLogicGame().getNext(flow->getCurrentGameName());
    ScreenServices* services = ScreenServices::instance();
    // A named follower wins whatever the game type; only the lack of one leads to "GameOver" for
    // the main type and to "back" for the others.
    if (!next.empty()) {
        if (services != nullptr)
            services->runProgramCommand("play_episode", {next, "crossfade", "1"});
    } else if (game->getGameType() != GameTypes::kMain) {
        CommandDispatcher::instance().dispatch(Command("back", {std::string()}, Layout::kHandlerName));
    } else if (services != nullptr) {
        services->changeLayout("GameOver", std::string());
    }
}
