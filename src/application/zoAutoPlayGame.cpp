#include "application/zoAutoPlayGame.h"

#include "application/Application.h"
#include "application/CheatManager.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/JTime.h"
#include "core/SchedulerTime.h"
#include "math/ofMath.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicGame.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/Layout.h"
#include "ui/WidgetServices.h"

#include <vector>

namespace zoautoplay_detail {

void dispatch(const std::string& word, std::vector<std::string> params, const std::string& handler)
{
    CommandDispatcher::instance().dispatch(Command(word, std::move(params), handler));
}

GameFlow* gameFlow()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getGameFlow() : nullptr;
}

} // namespace zoautoplay_detail

zoAutoPlayGame& zoAutoPlayGame::instance()
{
    static zoAutoPlayGame player;
    return player;
}

void zoAutoPlayGame::registerCheat()
{
    Application* application = Application::instance();
    if (application == nullptr)
        return;
    application->getCheatManager().add(CheatManager::packText(kCheatCode), &zoAutoPlayGame::start);
}

void zoAutoPlayGame::start()
{
    zoAutoPlayGame& player = instance();
    if (player.running_)
        return;
    player.running_ = true;
    player.state_ = kOpening;
    player.step();
}

void zoAutoPlayGame::step()
{
    switch (state_) {
    case kOpening:
        openPackage();
        break;
    case kPlaying:
        playMove();
        break;
    case kStopping:
        stop();
        break;
    default:
        break;
    }
}

std::string zoAutoPlayGame::choosePackage()
{
    GameFlow* flow = zoautoplay_detail::gameFlow();
    if (flow == nullptr)
        return std::string();
    const LogicGame& logic = flow->getLogicGame();
    std::string name = logic.getFirstPackageName();
    // A chain that loops back on itself ends the walk at its first repeat.
    std::vector<std::string> visited;
    while (!name.empty()) {
        for (const std::string& seen : visited)
            if (seen == name)
                return std::string();
        visited.push_back(name);
        Game* game = flow->getGame(name);
        if (game != nullptr && !game->isCompleted() && game->isUnlocked())
            return name;
        name = logic.getNext(name);
    }
    return std::string();
}

void zoAutoPlayGame::openPackage()
{
    std::string package = choosePackage();
    if (package.empty()) {
        state_ = kStopping;
        step();
        return;
    }
    subscribe(kEventLayoutDidChange);
    subscribe(JButton::kUserInteractionEvent);
    zoautoplay_detail::dispatch("play_episode", {package, std::string(), "1"}, std::string());
}

std::string zoAutoPlayGame::currentScreenName()
{
    WidgetServices* services = WidgetServices::instance();
    auto* layout = dynamic_cast<Layout*>(services != nullptr ? services->getCurrentScreen() : nullptr);
    return layout != nullptr ? layout->getLayoutName() : std::string();
}

bool zoAutoPlayGame::onEvent(const Event& event)
{
    if (event.name == kEventLayoutDidChange) {
        Layout* layout = event.data.object<Layout>();
        std::string screen = layout != nullptr ? layout->getLayoutName() : std::string();
        if (state_ == kOpening && screen == "Groups") {
            state_ = kPlaying;
            step();
        } else if (state_ == kPlaying) {
            // The chain can end on any screen (the last end screens lead
            // elsewhere than the game screen): test first.
            if (chainFinished()) {
                state_ = kStopping;
                step();
            } else if (screen == "ReactionResult") {
                // The result screen's own way out runs the game flow's next
                // screen (end teaser, next package).
                zoautoplay_detail::dispatch("back", {}, Layout::kHandlerName);
            } else if (screen == "Groups") {
                scheduleNextMove();
            }
        }
    } else if (event.name == JButton::kUserInteractionEvent) {
        if (state_ == kPlaying && currentScreenName() == "Groups") {
            state_ = kStopping;
            step();
        }
    }
    return false;
}

void zoAutoPlayGame::onTimer(const JTime& /*elapsed*/)
{
    if (state_ != kPlaying || currentScreenName() != "Groups")
        return;
    Application* application = Application::instance();
    if (application != nullptr && application->getDialogManager()->currentDialog() != nullptr)
        application->getDialogManager()->closeAll(false);
    playMove();
}

bool zoAutoPlayGame::chainFinished()
{
    GameFlow* flow = zoautoplay_detail::gameFlow();
    if (flow == nullptr)
        return true;
    for (const std::string& name : flow->getLogicGame().getChain(flow->getEpisodeToPlay(), true)) {
        Game* game = flow->getGame(name);
        if (game != nullptr && !game->isCompleted())
            return false;
    }
    return true;
}

void zoAutoPlayGame::playMove()
{
    if (chainFinished()) {
        state_ = kStopping;
        step();
        return;
    }
    zoautoplay_detail::dispatch("initialize", {}, Layout::kHandlerName);
}

float zoAutoPlayGame::nextMoveDelay()
{
    float a = ofRandom(-1.0f, 1.0f);
    float b = ofRandomuf();
    float delay = a >= 0.85f ? 2.0f + 8.0f * b : 22.0f + 15.0f * b;
    return delay > 0.0f ? delay : 2.0f;
}

void zoAutoPlayGame::scheduleNextMove()
{
    if (Application* application = Application::instance())
        application->getScheduler().schedule(this, 1, nextMoveDelay());
}

void zoAutoPlayGame::stop()
{
    running_ = false;
    state_ = kIdle;
    unsubscribeAll();
    if (Application* application = Application::instance())
        application->getScheduler().cancel(this);
    zoautoplay_detail::dispatch("layout", {"MainMenu"}, std::string());
}
