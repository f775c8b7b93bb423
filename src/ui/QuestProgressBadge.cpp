#include "ui/QuestProgressBadge.h"

#include "application/Application.h"
#include "model/Game.h"
#include "model/GameFlow.h"

void QuestProgressBadge::willAppear()
{
    Badge::willAppear();
    Application* application = Application::instance();
    GameFlow* flow = application != nullptr ? application->getGameFlow() : nullptr;
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    if (game == nullptr)
        return;
    Game::Progress progress = game->getProgress(false, false);
    int percent = progress.second != 0 ? static_cast<int>(progress.first * 100u / progress.second) : 0;
    int difference = percent - game->getInt("last_viewed_progress", 0);
    setCounter(difference / 10);
    setVisible(difference > 9);
    if (Widget* parent = getParent())
        parent->arrangeChildren();
}
