// The product object: the rate box on the reactions that reach the configured
// main-chain counts, the switch-off by an empty list, its timer between init
// and shutdown, and the promotion slots init makes. The automatic player:
// starting twice, nothing to play, the package it chooses, closing a dialog
// before a move, a touch ending the run, its move delays, and the result
// screen's own way on.
#include "../screens/ScreensTestSupport.h"
#include "../ui/MessageBoxTestSupport.h"
#include "support/BuildPaths.h"
#include "support/SizedImage.h"

#include "ads/ArtefactPromoOperator.h"
#include "ads/EpisodePromoOperator.h"
#include "ads/PromoManager.h"
#include "application/Application.h"
#include "application/ApplicationServices.h"
#include "application/ZembleOrinGame.h"
#include "application/zoAutoPlayGame.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "core/JTime.h"
#include "core/SchedulerTime.h"
#include "core/WeakRef.h"
#include "math/ofMath.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "social/MessageBoxRateNew.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Opens main_game_1's elements E02 on until the main chain holds `count`.
void openUpTo(Game& game, int count)
{
    for (int i = 2; i < count; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "E%02d", i);
        game.openElement(name, 0, false);
    }
}

class ZembleOrinGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/menus/packages/data", "main_game_1");
        env.application().getConfig()->setBool(cfgkey::config_should_suggest_rate_and_review, true);
        env.application().getGameFlow()->getGame("main_game_1")->setUnlocked(true);
    }

    size_t reactAt(ZembleOrinGame& game, int count)
    {
        openUpTo(*env.application().getGameFlow()->getGame("main_game_1"), count);
        // As a reaction announces it: the opened elements, then the reaction.
        sendNamedEvent(kEventElementOpened);
        sendNamedEvent(kEventElementReaction);
        return game.getRatePromptCount();
    }

    ScreensEnvironment env;
};

} // namespace

TEST_F(ZembleOrinGameTest, TheRateBoxComesAtTheConfiguredCounts)
{
    ZembleOrinGame game;
    game.init();
    EXPECT_EQ(reactAt(game, 19), 0u);
    EXPECT_EQ(reactAt(game, 20), 1u);
    EXPECT_EQ(game.getLastPromptCount(), 20);
    // The same count again and the next one: no box.
    EXPECT_EQ(reactAt(game, 20), 1u);
    EXPECT_EQ(reactAt(game, 21), 1u);
    // The fixture has 41 elements: a later count of a list of our own.
    env.application().getConfig()->setString(cfgkey::config_when_suggest_rate_and_review, "{20, 30, 120}");
    EXPECT_EQ(reactAt(game, 30), 2u);
    EXPECT_NE(env.application().getDialogManager()->getQueuedCount() + (env.application().getDialogManager()->currentDialog() != nullptr), 0u);
    game.shutdown();
}

TEST_F(ZembleOrinGameTest, AnEmptyListSwitchesThePromptOff)
{
    Config& config = *env.application().getConfig();
    config.setString(cfgkey::config_when_suggest_rate_and_review, "");
    ZembleOrinGame game;
    game.init();
    EXPECT_EQ(reactAt(game, 20), 0u);
    EXPECT_FALSE(config.getBool(cfgkey::config_should_suggest_rate_and_review));
    // Switched off, a list given later shows nothing.
    config.setString(cfgkey::config_when_suggest_rate_and_review, "{20, 30, 120}");
    EXPECT_EQ(reactAt(game, 30), 0u);
    game.shutdown();
}

TEST_F(ZembleOrinGameTest, TheTickRunsBetweenInitAndShutdown)
{
    SchedulerTime& scheduler = env.application().getScheduler();
    ZembleOrinGame game;
    EXPECT_EQ(scheduler.timer(&game), nullptr);
    game.init();
    const SchedulerTime::TimerData* timer = scheduler.timer(&game);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->repeat, -1);
    EXPECT_NEAR(timer->period.seconds(), 1.0 / 30.0, 1e-6);
    game.shutdown();
    EXPECT_EQ(scheduler.timer(&game), nullptr);
    // Shut down, it no longer hears reactions.
    EXPECT_EQ(reactAt(game, 20), 0u);
}

TEST_F(ZembleOrinGameTest, InitMakesTheEpisodeAndArtifactPromotionSlots)
{
    ZembleOrinGame game;
    game.init();
    // Both follow the promotion lists from now on: asking for them later
    // registers nothing more.
    const size_t registered = PromoManager::instance().getOperatorCount();
    EpisodePromoOperator::instance();
    ArtefactPromoOperator::instance();
    EXPECT_EQ(PromoManager::instance().getOperatorCount(), registered);
    game.shutdown();
}

namespace {

class RatePromptHost : public DialogManager::Host {
public:
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }
};

} // namespace

// The rate box it queued lives until it and its feedback box were closed, a
// tick longer; the next prompt replaces a box still waiting.
TEST_F(ZembleOrinGameTest, TheRateBoxGoesAfterItAndItsFeedbackClosed)
{
    env.writeLayout(MessageBoxRateNew::kDefaultLayoutFile,
                    "<Dialog name=\"rate\" width=\"100\" height=\"100\"><Button name=\"dislike\"/>"
                    "<Button name=\"close\"/></Dialog>");
    env.writeLayout(MessageBoxRateNew::kFeedbackLayoutFile,
                    "<Dialog name=\"feedback\" width=\"100\" height=\"100\"><Button name=\"close\"/></Dialog>");
    env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
    env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
    RatePromptHost host;
    DialogManager& dialogs = *env.application().getDialogManager();
    dialogs.setHost(&host);
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            env.application().getOverlayRoot().update(JTime::fromSeconds(0.05));
            dialogs.update(JTime::fromSeconds(0.05));
            env.application().getScheduler().update(JTime::fromSeconds(0.05));
        }
    };
    auto tap = [](JMessageBox* box, const char* name) {
        auto* button = box->findChildAs<JButton>(name, true);
        button->getDelegate()->buttonClicked(button);
    };
    ZembleOrinGame game;
    game.init();
    env.application().getConfig()->setString(cfgkey::config_when_suggest_rate_and_review, "{20, 21, 22}");

    EXPECT_EQ(reactAt(game, 20), 1u);
    WeakRef<Widget> first(game.getRateBox());
    // Still waiting when the next count comes: replaced.
    EXPECT_EQ(reactAt(game, 21), 2u);
    EXPECT_EQ(first.get(), nullptr);
    MessageBoxRateNew* box = game.getRateBox();
    frames(20);
    ASSERT_EQ(dialogs.currentDialog(), box);
    tap(box, "dislike");
    frames(20);
    JMessageBox* feedback = box->getFeedbackBox();
    ASSERT_EQ(dialogs.currentDialog(), feedback);
    // Closed itself, the box stays while its feedback box shows.
    EXPECT_EQ(game.getRateBox(), box);
    tap(feedback, "close");
    frames(20);
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(game.getRateBox(), nullptr);
    game.shutdown();
    dialogs.setHost(nullptr);
}

namespace {

// Records the program's commands instead of running them.
class ProgramRecorder : public CommandHandler {
public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        std::string line = cmd;
        for (const std::string& param : params)
            line += " " + param;
        calls.push_back(line);
        return true;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
};

class ShowingHost : public DialogManager::Host {
public:
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }
};

// The screen the player sees, as the services report it.
class ScreenServicesWithCurrent : public ApplicationServices {
public:
    ScreenServicesWithCurrent() : previous_(ScreenServices::instance()) { ScreenServices::setInstance(this); }
    ~ScreenServicesWithCurrent() override { ScreenServices::setInstance(previous_); }
    Widget* getCurrentScreen() const override { return current; }
    Widget* current = nullptr;

private:
    ScreenServices* previous_;
};

class AutoPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/application/chain/data", "main_game_1");
        CommandDispatcher::instance().registerHandler("", &program);
        CommandDispatcher::instance().registerHandler(Layout::kHandlerName, &screen);
        for (auto* layout : {&groups, &result, &teaser})
            layout->setOwnedByParent(false);
        groups.setLayoutName("Groups");
        result.setLayoutName("ReactionResult");
        teaser.setLayoutName("Teaser");
        env.writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout());
        env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.cache().addImage(JMessageBox::kBackdropImage, std::make_unique<SizedImage>(8, 8));
        env.application().getDialogManager()->setHost(&host);
    }
    void TearDown() override
    {
        if (zoAutoPlayGame::instance().isRunning())
            zoAutoPlayGame::instance().onEvent(Event(JButton::kUserInteractionEvent));
        show(nullptr);
        env.application().getDialogManager()->closeAll(true);
        env.application().getDialogManager()->setHost(nullptr);
        CommandDispatcher::instance().unregisterHandler("", &program);
        CommandDispatcher::instance().unregisterHandler(Layout::kHandlerName, &screen);
    }

    Game& game(const std::string& name) { return *env.application().getGameFlow()->getGame(name); }
    // The switcher's announcement of a new screen.
    void show(Layout* layout)
    {
        services.current = layout;
        if (layout != nullptr)
            sendNamedEvent(kEventLayoutDidChange, EventValue(), EventValue(layout));
    }
    // Runs the player's timer to its next firing.
    void fireTimer() { env.application().getScheduler().update(JTime::fromSeconds(40)); }

    ScreensEnvironment env;
    ScreenServicesWithCurrent services;
    ProgramRecorder program;
    ProgramRecorder screen;
    Layout groups;
    Layout result;
    Layout teaser;
    ShowingHost host;
};

} // namespace

TEST_F(AutoPlayTest, NothingToPlayGoesStraightToTheMainMenu)
{
    for (const char* name : {"main_game_1", "main_game_2"})
        game(name).setCompleted(true);
    game("main_game_3").setUnlocked(false);
    EXPECT_EQ(zoAutoPlayGame::choosePackage(), "");
    zoAutoPlayGame::start();
    EXPECT_FALSE(zoAutoPlayGame::instance().isRunning());
    EXPECT_EQ(program.take(), (std::vector<std::string>{"layout MainMenu"}));
}

TEST_F(AutoPlayTest, ItOpensTheFirstUnfinishedPackageOnceAndPlaysOnTheGameScreen)
{
    game("main_game_1").setCompleted(true);
    zoAutoPlayGame::start();
    zoAutoPlayGame::start();
    EXPECT_EQ(program.take(), (std::vector<std::string>{"play_episode main_game_2  1"}));
    EXPECT_EQ(zoAutoPlayGame::instance().getState(), zoAutoPlayGame::kOpening);

    // The intro first, then the game screen: the first move at once.
    show(&teaser);
    EXPECT_TRUE(screen.take().empty());
    show(&groups);
    EXPECT_EQ(zoAutoPlayGame::instance().getState(), zoAutoPlayGame::kPlaying);
    EXPECT_EQ(screen.take(), (std::vector<std::string>{"initialize"}));

    // The result screen leads on by its own way out; back on the game screen
    // a dialog is closed before the next move.
    show(&result);
    EXPECT_EQ(screen.take(), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(program.take().empty());
    show(&groups);
    JMessageBox* box = env.application().showMessageBox(nullptr, 0, "TEXT", "OK", "");
    ASSERT_NE(box, nullptr);
    DialogManager& dialogs = *env.application().getDialogManager();
    while (dialogs.currentDialog() == nullptr && dialogs.getQueuedCount() > 0)
        dialogs.update(JTime::fromMilliseconds(20));
    fireTimer();
    EXPECT_EQ(dialogs.currentDialog(), nullptr);
    EXPECT_EQ(screen.take(), (std::vector<std::string>{"initialize"}));

    // A touch on the game screen ends the run.
    sendJEvent(JButton::kUserInteractionEvent, EventValue(), "{}");
    EXPECT_FALSE(zoAutoPlayGame::instance().isRunning());
    EXPECT_EQ(program.take(), (std::vector<std::string>{"layout MainMenu"}));
    EXPECT_EQ(env.application().getScheduler().timer(&zoAutoPlayGame::instance()), nullptr);
}

TEST_F(AutoPlayTest, TheRunStopsOnAnyScreenOnceTheChainIsFinished)
{
    zoAutoPlayGame::start();
    show(&groups);
    program.take();
    screen.take();
    // The last reaction finishes every package; the end screens follow.
    for (const char* name : {"main_game_1", "main_game_2", "main_game_3"})
        game(name).setCompleted(true);
    show(&teaser);
    EXPECT_FALSE(zoAutoPlayGame::instance().isRunning());
    EXPECT_EQ(program.take(), (std::vector<std::string>{"layout MainMenu"}));
    EXPECT_TRUE(screen.take().empty());
}

TEST(AutoPlayDelays, AboutOneInThirteenComesEarly)
{
    std::srand(7);
    int early = 0;
    for (int i = 0; i < 1000; ++i) {
        float delay = zoAutoPlayGame::nextMoveDelay();
        if (delay <= 10.0f) {
            EXPECT_GE(delay, 2.0f);
            ++early;
        } else {
            EXPECT_GE(delay, 22.0f);
            EXPECT_LT(delay, 37.0f);
        }
    }
    // 7.5 % expected: 75 of 1,000.
    EXPECT_GT(early, 50);
    EXPECT_LT(early, 100);
}
