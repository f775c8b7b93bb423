// The mini-games menu (scores, play or lock widgets, the reset question and
// its answers, the screen commands) and the animators that slide its reset
// and leader buttons.
#include "MenusTestSupport.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "menus/MiniGamesMenu.h"
#include "menus/ResetBtnAnimator.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Covers both widget arrangements: zuzaverur has a play and a locked widget, zarovuda only the
// play one. The "reset_mt" widget carries the question text and the game as properties, with the
// game in mixed case so that the lookup must ignore case. Each animator moves one victim and
// listens under its own handler name, which is how the menu's hide and show commands reach them
// separately.
const char* const kMenuLayout =
    "<Layout>"
    "<Text name=\"mt_score_value\" font=\"test\" width=\"100\" height=\"20\"/>"
    "<Widget name=\"play_zuzaverur\"/><Widget name=\"locked_zuzaverur\"/>"
    "<Widget name=\"btn_reset_mt\"/>"
    "<Text name=\"bej_score_value\" font=\"test\" width=\"100\" height=\"20\"/>"
    "<Widget name=\"play_zarovuda\"/>"
    "<Widget name=\"reset_mt\"><Properties><Property key=\"msg\">MT_RESET</Property>"
    "<Property key=\"game\">ZuzavErur</Property></Properties></Widget>"
    "<Widget name=\"leader\" x=\"10\" y=\"10\"/>"
    "<ResetBtnAnim name=\"ra\" handler=\"reset_anim\">"
    "<Victim name=\"btn_reset_mt\" name_episode=\"zuzaverur\" offset_y=\"100\"/></ResetBtnAnim>"
    "<ResetBtnAnim name=\"la\" handler=\"leader_anim\" showStartup=\"1\">"
    "<Victim name=\"leader\" name_episode=\"zuzaverur\" offset_x=\"100\"/></ResetBtnAnim>"
    "</Layout>";

// Runs the menu over the package fixture of the bench, whose services record screen changes and
// message boxes.
class MiniGamesMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout's Text elements name this font, so it is registered before the menu is given
        // its file.
        bench.env.addFont("test", 20);
        bench.env.writeLayout("minigames.xml", kMenuLayout);
        menu.setXmlFile("minigames.xml");
    }
    Widget* widget(const char* name) { return menu.findChild(name, true); }
    // Dereferences the lookup directly, so it may only be given names the layout holds.
    bool visible(const char* name) { return widget(name)->isVisible(); }
    Game& game(const char* name) { return *bench.flow().getGame(name); }

    // Declared before the menu so that it is destroyed after it: the menu can still reach the
    // bench's services while it goes.
    menustest::Bench bench;
    MiniGamesMenu menu;
};

TEST_F(MiniGamesMenuTest, ScoresAndLocksFollowThePackagesWhileShown)
{
    // The score is picked out of the saved text by its name, giving "120". No user data is set for
    // zarovuda, so its label falls back to "0".
    game("zuzaverur").set("userData", "level = 3; score = 120;");
    game("zuzaverur").setUnlocked(false);
    game("zarovuda").setUnlocked(true);
    menu.willAppear();
    EXPECT_EQ(menu.findChildAs<Label>("mt_score_value", true)->getText(), "120");
    EXPECT_EQ(menu.findChildAs<Label>("bej_score_value", true)->getText(), "0");
    EXPECT_FALSE(visible("play_zuzaverur"));
    EXPECT_TRUE(visible("locked_zuzaverur"));
    // Only one of the direct-match pair exists: it is left alone.
    widget("play_zarovuda")->setVisible(false);
    game("zuzaverur").setUnlocked(true);
    // The event alone refreshes the widgets; no new appearance is needed.
    sendNamedEvent("e_game_unlocked");
    EXPECT_TRUE(visible("play_zuzaverur"));
    EXPECT_FALSE(visible("locked_zuzaverur"));
    EXPECT_FALSE(visible("play_zarovuda"));

    // A menu that has disappeared no longer follows the event: the game is locked again, yet its
    // play widget stays visible.
    menu.willDisappear();
    game("zuzaverur").setUnlocked(false);
    sendNamedEvent("e_game_unlocked");
    EXPECT_TRUE(visible("play_zuzaverur"));

    // The reset button is hidden at every appearance, whatever left it shown.
    widget("btn_reset_mt")->setVisible(true);
    menu.willAppear();
    EXPECT_FALSE(visible("btn_reset_mt"));
}

TEST_F(MiniGamesMenuTest, TheResetQuestionAndItsAnswers)
{
    menu.willAppear();
    // "left" is the yes button and "right" the no button. The refusal goes first and must leave
    // the game completed.
    for (const char* answer : {"right", "left"}) {
        SCOPED_TRACE(answer);
        const bool yes = std::string(answer) == "left";
        // Set again in each pass, so that a cleared flag afterwards can only come from the yes
        // answer.
        game("zuzaverur").setCompleted(true);
        // Limits the trace to this pass; otherwise the second comparison would also see the first
        // pass's commands.
        bench.clearTrace();
        EXPECT_TRUE(menu.handleCommand("reset", {"reset_mt"}));
        EXPECT_EQ(menu.getPendingGame(), "ZuzavErur");
        bench.answer(answer);
        // The property says "ZuzavErur" while the test asks for "zuzaverur", so this also checks
        // that the reset finds the package whatever the case.
        EXPECT_EQ(game("zuzaverur").isCompleted(), !yes);
        // Yes adds a change to the game's screen after the box. The trailing space in "layout
        // ZuzavErur " is the empty screen parameter.
        EXPECT_EQ(bench.services.take(),
                  yes ? (Calls{"box MT_RESET 0", "layout ZuzavErur "}) : (Calls{"box MT_RESET 0"}));
        // Both answers send the same two commands in this order: the reset button slides away,
        // then the leader button comes back.
        EXPECT_EQ(bench.trace("command"), (Calls{"reset_anim hide", "leader_anim show"}));
        EXPECT_EQ(menu.getPendingGame(), "");
    }
    // A widget the screen does not have asks nothing.
    EXPECT_TRUE(menu.handleCommand("reset", {"no_such_widget"}));
    // The result tells whether the command was well formed, not whether a box came up: an unknown
    // widget gives true, a missing parameter false.
    EXPECT_FALSE(menu.handleCommand("reset", {}));
    EXPECT_TRUE(bench.services.take().empty());
}

TEST_F(MiniGamesMenuTest, ScreenCommandsNeedTheirScreen)
{
    EXPECT_TRUE(menu.handleCommand("layout", {"Options", "crossfade"}));
    // "play" changes to the named screen and drops further parameters, whereas "layout" passes its
    // second one on, as "crossfade" shows.
    EXPECT_TRUE(menu.handleCommand("play", {"Zarovuda", "ignored"}));
    EXPECT_FALSE(menu.handleCommand("layout", {}));
    EXPECT_FALSE(menu.handleCommand("play", {}));
    EXPECT_FALSE(menu.handleCommand("other", {"x"}));
    EXPECT_EQ(bench.services.take(), (Calls{"layout Options crossfade", "layout Zarovuda "}));
}

TEST(MiniGamesMenuAloneTest, WithoutPackagesTheMenuShowsLockedAndAYesResetsNothing)
{
    // Uses the plain environment instead of the bench, so there is no package to look up.
    ScreensEnvironment env;
    env.addFont("test", 20);
    env.writeLayout("minigames.xml", kMenuLayout);
    MiniGamesMenu menu;
    menu.setXmlFile("minigames.xml");
    menu.willAppear();
    // Without a package the game counts as locked.
    EXPECT_FALSE(menu.findChild("play_zuzaverur", true)->isVisible());
    EXPECT_TRUE(menu.findChild("locked_zuzaverur", true)->isVisible());
    // Empty, not "0": the zero is for a package without a score, and here there is no package at
    // all.
    EXPECT_EQ(menu.findChildAs<Label>("mt_score_value", true)->getText(), "");
    EXPECT_TRUE(menu.handleCommand("reset", {"reset_mt"}));
    menu.willDisappear();
}

// Drives one animator with three victims: one unlocked, one whose package is locked, and one whose
// widget is absent from the layout.
class ResetBtnAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The offset is added to the layout position to get the hidden place: "moving" at (10, 20)
        // with offset_y 100 waits at (10, 120). "late" names a widget that does not exist yet.
        bench.env.writeLayout("anim.xml",
                              "<Widget width=\"1024\" height=\"768\">"
                              "<Widget name=\"moving\" x=\"10\" y=\"20\"/><Widget name=\"locked\" x=\"30\" y=\"40\"/>"
                              "<ResetBtnAnim name=\"anim\" handler=\"probe_anim\">"
                              "<Victim name=\"moving\" name_episode=\"zuzaverur\" offset_y=\"100\" delayShow=\"0.5\" "
                              "duration=\"0.3\"/>"
                              "<Victim name=\"locked\" name_episode=\"zarovuda\" offset_y=\"100\"/>"
                              "<Victim name=\"late\" name_episode=\"zuzaverur\" offset_y=\"100\"/>"
                              "</ResetBtnAnim></Widget>");
        // The lock states are set before the root appears, so the first appearance already works
        // with them.
        bench.flow().getGame("zuzaverur")->setUnlocked(true);
        bench.flow().getGame("zarovuda")->setUnlocked(false);
        root.setXmlFile("anim.xml");
        root.willAppear();
        anim = root.findChildAs<ResetBtnAnimator>("anim", true);
    }
    void TearDown() override { root.willDisappear(); }
    // A frame is 20 ms, so 50 frames make one second.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            root.update(JTime::fromMilliseconds(20));
    }
    // Goes through the dispatcher under the animator's handler name and returns whether the
    // command was answered.
    bool command(const std::string& word) { return CommandDispatcher::instance().dispatch(Command(word, {}, "probe_anim")); }
    Widget* widget(const char* name) { return root.findChild(name, true); }

    menustest::Bench bench;
    Widget root;
    ResetBtnAnimator* anim = nullptr;
};

TEST_F(ResetBtnAnimatorTest, ShowingWaitsOneDelayVisibleAndASecondBeforeItSlides)
{
    ASSERT_NE(anim, nullptr);
    Widget* moving = widget("moving");
    EXPECT_EQ(moving->getPosition(), ofPoint(10, 120, 0));
    EXPECT_FALSE(moving->isVisible());
    // The state flips at once, though the slide has only begun.
    EXPECT_TRUE(command("toggle"));
    EXPECT_TRUE(anim->isShownState());
    EXPECT_TRUE(anim->isSliding());
    // A command mid-slide is answered and changes nothing.
    EXPECT_TRUE(command("toggle"));
    EXPECT_TRUE(command("hide"));
    EXPECT_TRUE(anim->isShownState());
    // 24 frames are 480 ms, just short of the 0.5 s delay; two more reach 520 ms and the victim
    // becomes visible without moving.
    frames(24);
    EXPECT_FALSE(moving->isVisible());
    frames(2);
    EXPECT_TRUE(moving->isVisible());
    EXPECT_EQ(moving->getPosition(), ofPoint(10, 120, 0));
    // Now at 49 frames, 980 ms: the second 0.5 s wait is not over, so the victim still stands at
    // its offset.
    frames(23);
    EXPECT_EQ(moving->getPosition(), ofPoint(10, 120, 0));
    // The slide ends after 0.5 + 0.5 + 0.3 = 1.3 s, which is 65 frames; 69 have run by now.
    frames(20);
    EXPECT_EQ(moving->getPosition(), ofPoint(10, 20, 0));
    EXPECT_FALSE(anim->isSliding());
    // A locked package's victim keeps what it got at the appearance.
    EXPECT_EQ(widget("locked")->getPosition(), ofPoint(30, 140, 0));
    EXPECT_FALSE(widget("locked")->isVisible());
    EXPECT_FALSE(command("other"));

    // Hiding slides away, then hides.
    EXPECT_TRUE(command("hide"));
    // Two seconds, enough for the whole way back.
    frames(100);
    EXPECT_EQ(moving->getPosition(), ofPoint(10, 120, 0));
    EXPECT_FALSE(moving->isVisible());
    std::string described;
    anim->describe(described);
    EXPECT_EQ(described, " shown=0 sliding=0");
}

TEST_F(ResetBtnAnimatorTest, AVictimMissingAtTheFirstAppearanceIsNeverLookedUpAgain)
{
    auto* late = new Widget("late");
    late->setOwnedByParent(true);
    late->setPosition(5, 5);
    root.addChild(late, 100, true);
    // A second appearance, now with the widget in the tree, must not make the animator pick it up:
    // it gets no offset to (5, 105) and is not hidden.
    root.willDisappear();
    root.willAppear();
    command("toggle");
    // Four seconds, far longer than a slide, so a late movement would show.
    frames(200);
    EXPECT_EQ(late->getPosition(), ofPoint(5, 5, 0));
    EXPECT_TRUE(late->isVisible());
}

} // namespace
