#include "ui/GameProgressWidget.h"

#include "application/Application.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "ui/Label.h"

GameProgressWidget::GameProgressWidget() = default;

GameProgressWidget::~GameProgressWidget() = default;

void GameProgressWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    gameName_ = xmlAttrString(element, "game", emptyString);
    hideWhenCompleted_ = xmlAttrBool(element, "hide", true);
}

void GameProgressWidget::willAppear()
{
    Widget::willAppear();
    Application* application = Application::instance();
    GameFlow* flow = application != nullptr ? application->getGameFlow() : nullptr;
    Game* game = flow != nullptr ? flow->getGame(gameName_) : nullptr;
    valueLabel_.reset(dynamic_cast<Label*>(findChild("value", true)));
    refresh(game);
}

void GameProgressWidget::refresh(Game* game)
{
    Label* label = valueLabel_.get();
    if (game == nullptr || label == nullptr)
        return;
    if (game->isCompleted() && hideWhenCompleted_)
        setVisible(false);
    else
        setVisible(game->isUnlocked());
    label->setText(false, std::to_string(getPercent(*game)) + "%");
}

int GameProgressWidget::percentOf(unsigned done, unsigned total)
{
    if (total == 0)
        return 0;
    float share = 100.0f / static_cast<float>(total);
    return static_cast<int>(static_cast<float>(done) * share);
}

int GameProgressWidget::getPercent(Game& game)
{
    Game::Progress progress = game.getProgress(false, false);
    return percentOf(progress.first, progress.second);
}
