#include "application/ZembleOrinGame.h"

#include "ads/ArtefactPromoOperator.h"
#include "ads/EpisodePromoOperator.h"
#include "application/Application.h"
#include "application/zoAutoPlayGame.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/JTime.h"
#include "core/Json.h"
#include "core/SchedulerTime.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/ProgressCounts.h"
#include "modes/ArtifactMng.h"
#include "modes/ModeClasses.h"
#include "online/ZOCloudSyncProgressLabel.h"
#include "online/ZOSaveConverter.h"
#include "planet/PlanetClasses.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetMissionMng.h"
#include "screens/ArtifactsBadge.h"
#include "screens/GroupLandscapeGameWidget.h"
#include "screens/StatusBarArtDescHeader.h"
#include "screens/ZOTreeMainGame.h"
#include "social/AchievementsCheckerZembleOrin.h"
#include "social/MessageBoxRateNew.h"
#include "tutorial/PlanetTutorial01.h"
#include "tutorial/PlanetTutorial02.h"
#include "tutorial/PlanetTutorial03.h"
#include "tutorial/TurorialMng.h"
#include "ui/Dialog.h"
#include "ui/Layout.h"

#include <atomic>

namespace zembleoringame_detail {

constexpr float kTickSeconds = 1.0f / 30.0f;

// Set by the first init; the registration it makes holds for the process.
std::atomic<bool> episodeTreeTakenOver{false};

} // namespace zembleoringame_detail

ZembleOrinGame::ZembleOrinGame() = default;

ZembleOrinGame::~ZembleOrinGame()
{
    endLiveness();
    rateBox_.reset();
    artifactMng_.reset();
    if (scheduled_ && Application::instance() != nullptr)
        Application::instance()->getScheduler().cancel(this);
}

void ZembleOrinGame::registerClasses()
{
    registerPlanetTypes();
    IM_FACTORY_REGISTER("current_game", ZembleOrinGame);
    registerAchievementsChecker();
    IM_FACTORY_REGISTER("GroupLandscapeGameWidget", GroupLandscapeGameWidget);
    IM_FACTORY_REGISTER("StatusBarArtDescHeader", StatusBarArtDescHeader);
    IM_FACTORY_REGISTER("ArtifactsBadge", ArtifactsBadge);
    IM_FACTORY_REGISTER("ZembleOrinSaveConverter", ZOSaveConverter);
    IM_FACTORY_REGISTER("CloudSyncProgressLabel", ZOCloudSyncProgressLabel);
    // Artifacts, their screens and goods.
    registerModeClasses();
}

bool ZembleOrinGame::hasTakenOverEpisodeTree()
{
    return zembleoringame_detail::episodeTreeTakenOver;
}

void ZembleOrinGame::init()
{
    // The automatic player's touch code; it registers only when the debug
    // actions are armed.
    zoAutoPlayGame::registerCheat();
    // The artifact model: the one before goes first, so that the new one
    // becomes the instance and reads both artifact files.
    artifactMng_.reset();
    artifactMng_ = std::make_unique<ArtifactMng>();
    // The main game's episode tree is the product's own from now on.
    IM_FACTORY_REGISTER("TreeMainGame", ZOTreeMainGame);
    zembleoringame_detail::episodeTreeTakenOver = true;
    subscribe(kEventElementReaction);
    if (Application* application = Application::instance()) {
        application->getScheduler().schedule(this, -1, zembleoringame_detail::kTickSeconds);
        scheduled_ = true;
    }
    subscribe(kEventWidgetDidChange);
    subscribe(kEventGameReset);
    startTutorials();
    // The planet and its missions are made now, not at the first reaction, so
    // that their saves are in the write registry for the whole session (the
    // planet only over a game flow whose packages exist).
    Application* application = Application::instance();
    GameFlow* flow = application != nullptr ? application->getGameFlow() : nullptr;
    if (flow != nullptr && flow->getGame(flow->getLogicGame().getFirstPackageName()) != nullptr)
        PlanetLogic::instance();
    PlanetMissionMng::instance();
    // The episode lists' and the artifacts menu's promotion slots: made now,
    // so that they follow every promotion list from the start.
    EpisodePromoOperator::instance();
    ArtefactPromoOperator::instance();
}

void ZembleOrinGame::shutdown()
{
    unsubscribeAll();
    if (scheduled_ && Application::instance() != nullptr)
        Application::instance()->getScheduler().cancel(this);
    scheduled_ = false;
    closePlanet();
    closeTutorials();
}

bool ZembleOrinGame::onEvent(const Event& event)
{
    forwardToPlanet(event);
    if (event.name == kEventWidgetDidChange)
        forwardToTutorials();
    if (event.name == kEventElementReaction)
        checkRatePrompt();
    return false;
}

// ---------------------------------------------------------------- artifacts

void ZembleOrinGame::updateArtifacts()
{
    if (artifactMng_ != nullptr)
        artifactMng_->checkNotifications();
}

void ZembleOrinGame::announceNewArtifacts()
{
    if (artifactMng_ != nullptr)
        artifactMng_->updateAvailability();
}

// ----------------------------------------------------------------

void ZembleOrinGame::onTimer(const JTime& elapsed)
{
    if (TurorialMng* tutorials = TurorialMng::peek())
        tutorials->update(elapsed);
    releaseRateBox();
}

void ZembleOrinGame::dialogDidClose(Dialog* dialog, uint64_t)
{
    if (dialog != nullptr && dialog == static_cast<Dialog*>(rateBox_.get()))
        rateBoxClosed_ = true;
}

void ZembleOrinGame::releaseRateBox()
{
    if (rateBox_ == nullptr || !rateBoxClosed_ || rateBox_->hasOpenFeedback()) {
        rateBoxReleaseDue_ = false;
        return;
    }
    if (!rateBoxReleaseDue_) {
        rateBoxReleaseDue_ = true;
        return;
    }
    rateBox_.reset();
    rateBoxClosed_ = false;
    rateBoxReleaseDue_ = false;
}

void ZembleOrinGame::checkRatePrompt()
{
    Application* application = Application::instance();
    if (application == nullptr || application->getConfig() == nullptr || application->getGameFlow() == nullptr)
        return;
    Config* config = application->getConfig();
    int32_t count = application->getGameFlow()->getProgress().getMainGame();
    std::string text = config->getString(cfgkey::config_when_suggest_rate_and_review);
    if (text.empty()) {
        config->setBool(cfgkey::config_should_suggest_rate_and_review, false);
        return;
    }
    if (count == lastPromptCount_ || !config->getBool(cfgkey::config_should_suggest_rate_and_review))
        return;
    Json json(text);
    JsonNode child = json.root().firstChild();
    for (; !child.isNull(); child.next()) {
        if (child.asIntOr(count - 1) != count)
            continue;
        lastPromptCount_ = count;
        // The previous box goes first; one still up is taken down with its
        // feedback box (the queue counts a destroyed dialog as dismissed).
        rateBox_.reset();
        rateBoxClosed_ = false;
        rateBoxReleaseDue_ = false;
        auto box = std::make_unique<MessageBoxRateNew>(MessageBoxRateNew::kDefaultLayoutFile);
        if (application->fillMessageBox(box.get(), this, 0, std::string(), std::string(), std::string(), false)) {
            rateBox_ = std::move(box);
            ++ratePrompts_;
        }
    }
}

// ---- the planet

void ZembleOrinGame::forwardToPlanet(const Event& event)
{
    Application* application = Application::instance();
    GameFlow* flow = application != nullptr ? application->getGameFlow() : nullptr;
    if (flow == nullptr)
        return;
    if (event.name == kEventElementReaction) {
        Game* current = flow->getCurrentGame();
        if (current == nullptr || !current->isMainGame())
            return;
        PlanetLogic::instance().onReaction();
        PlanetMissionMng::instance().onReaction();
    } else if (event.name == kEventGameReset) {
        // The planet is made only over a game flow whose packages exist.
        Game* game = event.data.object<Game>();
        if (game != nullptr && flow->getGame(flow->getLogicGame().getFirstPackageName()) != nullptr)
            PlanetLogic::instance().onGameReset(game);
    }
}

bool ZembleOrinGame::hasPlanetNews()
{
    Application* application = Application::instance();
    if (application == nullptr || application->getGameFlow() == nullptr)
        return false;
    return PlanetLogic::instance().nextElementToShow() != nullptr ||
           PlanetMissionMng::instance().findCompletedMission() != nullptr;
}

void ZembleOrinGame::reload()
{
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    missions.clear();
    missions.load();
}

void ZembleOrinGame::closePlanet()
{
    if (PlanetLogic* planet = PlanetLogic::peek())
        planet->save();
    PlanetLogic::destroy();
    PlanetMissionMng::destroy();
}

// ---- the screen tutorials

void ZembleOrinGame::startTutorials()
{
    TurorialMng& tutorials = TurorialMng::instance();
    tutorials.add(new PlanetTutorial01());
    tutorials.add(new PlanetTutorial02());
    tutorials.add(new PlanetTutorial03());
    tutorials.load();
}

void ZembleOrinGame::forwardToTutorials()
{
    Application* application = Application::instance();
    Layout* layout = application != nullptr ? application->getCurrentLayout() : nullptr;
    if (layout != nullptr)
        TurorialMng::instance().onLayoutChanged(layout->getLayoutName());
}

void ZembleOrinGame::closeTutorials()
{
    if (TurorialMng* tutorials = TurorialMng::peek()) {
        tutorials->save();
        tutorials->clear();
    }
    TurorialMng::destroy();
}
