/*
 * Switches between the game's status text and the progress widget, at appearance and at each
 * status event while on screen.
 */
#include "screens/StatusBarQuestEndMsg.h"

#include "core/Event.h"
#include "model/Game.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

#include <string>

namespace {

const std::string kQuestEndStatusEvent = "game_status_change";

} // namespace

void StatusBarQuestEndMsg::willAppear()
{
    Widget::willAppear();
    textLabel_.reset(findChildAs<Label>("text", true));
    progressWidget_.reset(findChild("progress", true));
    refresh();
    subscribe(kQuestEndStatusEvent);
}

void StatusBarQuestEndMsg::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool StatusBarQuestEndMsg::onEvent(const Event& event)
{
    if (event.name == kQuestEndStatusEvent)
        refresh();
    return false;
}

void StatusBarQuestEndMsg::refresh()
{
    Game* game = ScreenServices::currentGame();
    // No current game counts as an empty status, so the progress widget is shown.
    const std::string status = game != nullptr ? game->getString("game_status") : std::string();
    if (Label* label = textLabel_.get()) {
        label->setText(true, status);
        label->setVisible(!status.empty());
    }
    // The exact opposite of the label's test, so the two are not visible together.
    if (Widget* progress = progressWidget_.get())
        progress->setVisible(status.empty());
}
