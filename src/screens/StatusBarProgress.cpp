/*
 * Shows the current game's progress as a percentage, computed when the widget appears and again at
 * each opened element while it is on screen.
 */
#include "screens/StatusBarProgress.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

#include <string>

void StatusBarProgress::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr)
        alias_ = xmlAttrString(element, "alias", std::string());
}

void StatusBarProgress::willAppear()
{
    Widget::willAppear();
    // The label has to be found before refresh, which returns without it.
    valueLabel_.reset(findChildAs<Label>("value", true));
    refresh();
    subscribe(kEventElementOpened);
}

void StatusBarProgress::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool StatusBarProgress::onEvent(const Event& event)
{
    if (event.name == kEventElementOpened && ScreenServices::currentGame() != nullptr)
        refresh();
    return false;
}

void StatusBarProgress::refresh()
{
    Label* label = valueLabel_.get();
    Game* game = ScreenServices::currentGame();
    if (label == nullptr || game == nullptr)
        return;
    const Game::Progress progress = game->getProgress(false, false);
    // The percentage is cut, not rounded: 2 of 3 gives 66. A total of 0 gives 0 instead of a
    // division by zero.
    const unsigned percent = progress.second == 0 ? 0 : progress.first * 100u / progress.second;
    label->setText(false, formatText(ScreenServices::text(alias_), std::to_string(percent)));
}
