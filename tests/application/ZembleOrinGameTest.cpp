// The product object: the rate box on the reactions that reach the configured
// main-chain counts, the switch-off by an empty list, its timer between init
// and shutdown, and the promotion slots init makes.
#include "../screens/ScreensTestSupport.h"
#include "support/BuildPaths.h"

#include "ads/ArtefactPromoOperator.h"
#include "ads/EpisodePromoOperator.h"
#include "ads/PromoManager.h"
#include "application/Application.h"
#include "application/ZembleOrinGame.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "core/JTime.h"
#include "core/SchedulerTime.h"
#include "core/WeakRef.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "social/MessageBoxRateNew.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opens main_game_1's elements E02 on until the main chain holds `count`.
void openUpTo(Game& game, int count)
{
    for (int i = 2; i < count; ++i) {
        char name[16];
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
