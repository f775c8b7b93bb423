// The episode buttons over four main packages: the first completed, the
// second unlocked with 12 of its 40 elements opened, the third locked, the
// fourth unlocked and adult.
#include "../screens/ScreensTestSupport.h"
#include "support/BuildPaths.h"

#include "animation/AnimationController.h"
#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "menus/EpisodeButton.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/Localization.h"
#include "ui/JButton.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// Builds one tree of five buttons and compares what each shows with the state of its package.
// SetUp only loads the tree: each test calls willAppear itself, after setting the option or
// language it needs, because the buttons take on their look when they appear. The order of the
// members matters as well, since root is destroyed before env, whose application holds the
// packages.
class EpisodeButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/menus/episodes/data", "main_game_2");
        env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.addPicture("menus/ready.png", 10, 10);
        GameFlow& flow = *env.application().getGameFlow();
        flow.getGame("main_game_1")->setUnlocked(true);
        flow.getGame("main_game_1")->setCompleted(true);
        flow.getGame("main_game_2")->setUnlocked(true);
        // Opens E02 to E09, then E10 and E11, which makes ten. The label is expected to read 12 of
        // 40, so two more elements already count as opened before this loop.
        for (int i = 2; i < 12; ++i)
            flow.getGame("main_game_2")->openElement(i < 10 ? "E0" + std::to_string(i) : "E" + std::to_string(i), 0,
                                                     false);
        flow.getGame("main_game_4")->setUnlocked(true);

        std::string buttons;
        // Goes to five although there are four packages, so that the last button has none behind
        // it.
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "main_game_" + std::to_string(i);
            buttons += "<EpisodeButton name=\"" + name + "\"" + (i == 1 ? " hide_progress=\"0\"" : "") + ">" +
                       "<Button name=\"play\" width=\"40\" height=\"40\">" +
                       (i == 1 ? "<State name=\"ready\" image=\"/menus/ready.png\"/>" : "") +
                       "<Text name=\"statsElements\" text=\"before\"/></Button>"
                       "<Widget name=\"ready\"/><Widget name=\"locked\"/><Widget name=\"icon_locked\"/>"
                       "<Widget name=\"icon\"/><Widget name=\"holder\"><Widget name=\"unloced_progress\"/>"
                       "<Widget name=\"unloced_reset\"/></Widget>"
                       "<AnimController name=\"anim_click_me\" autoPlay=\"0\"><EfxWait duration=\"10\"/>"
                       "</AnimController><Widget name=\"icon_buy\"/></EpisodeButton>";
        }
        // A button without the optional children.
        buttons += "<EpisodeControl name=\"main_game_3\"/>";
        env.writeLayout("tree.xml", "<Widget>" + buttons + "</Widget>");
        root.loadXmlFile("tree.xml");
    }
    // Some tests have already called willDisappear by now, so a second call in a row has to be
    // harmless.
    void TearDown() override
    {
        root.willDisappear();
        root.didDisappear();
    }

    EpisodeButton* button(int index) { return root.findChildAs<EpisodeButton>("main_game_" + std::to_string(index), false); }
    // Which of the button's children are shown, in a fixed order.
    std::string shown(int index)
    {
        // One character per name: 1 for visible, 0 for hidden, - for absent. The search must reach
        // below direct children, because the two progress widgets lie inside the holder.
        std::string out;
        for (const char* name : {"play", "ready", "locked", "icon_locked", "icon", "unloced_progress", "unloced_reset",
                                 "icon_buy"}) {
            Widget* child = button(index)->findChild(name, true);
            out += child == nullptr ? "-" : child->isVisible() ? "1" : "0";
        }
        return out;
    }
    bool clicking(int index)
    {
        return button(index)->findChildAs<AnimationController>("anim_click_me", true)->isPlaying();
    }
    std::string label(int index)
    {
        return button(index)->findChild("play", true)->findChildAs<Label>("statsElements", false)->getText();
    }
    std::string line(int index)
    {
        std::string out;
        button(index)->describe(out);
        return out;
    }

    ScreensEnvironment env;
    Widget root{"root"};
};

TEST_F(EpisodeButtonTest, EachPackageStateShowsItsChildren)
{
    root.willAppear();
    //                 play ready locked icon_locked icon progress reset buy
    EXPECT_EQ(shown(1), "11001111");
    // Differs from the first button in the second place alone: without completion "ready" stays
    // hidden.
    EXPECT_EQ(shown(2), "10001111");
    EXPECT_EQ(shown(3), "00110001");
    EXPECT_EQ(shown(4), "10001111");
    // No package: locked, nothing to play.
    EXPECT_EQ(shown(5), "00110001");
    EXPECT_EQ(button(1)->findChildAs<JButton>("play", true)->getState(), "ready");
    EXPECT_EQ(button(2)->findChildAs<JButton>("play", true)->getState(), "");

    EXPECT_FALSE(clicking(1));
    // Being unlocked and not completed is not enough for the animation, as the fourth button is
    // both and stays still. The button that plays it is also the one describing itself with
    // next=1.
    EXPECT_TRUE(clicking(2));
    EXPECT_FALSE(clicking(3));
    EXPECT_FALSE(clicking(4));
    EXPECT_EQ(line(1), " unlocked=1 completed=1 next=0");
    EXPECT_EQ(line(2), " unlocked=1 completed=0 next=1");
    EXPECT_EQ(line(3), " unlocked=0 completed=0 next=0");

    // This test installs no strings, so the key itself stands as the text. The fifth button has no
    // package and keeps the text of its layout.
    EXPECT_EQ(label(2), "TITLE_EPISODE_ELEMENTS");
    EXPECT_EQ(label(5), "before");
}

TEST_F(EpisodeButtonTest, CountsFillTheLocalisedFormatAndBadFormatsShowAsTheyStand)
{
    // Two numbers are filled in, so a format asking for three, or for %s and %n, must not reach a
    // printf-style call: it would read or write through arguments that were never passed. Such a
    // format is expected on the label unchanged.
    for (const auto& [format, text] : {std::pair<const char*, const char*>{"%d of %d", "12 of 40"},
                                       {"%d/%d %d", "%d/%d %d"}, {"%s %n %s", "%s %n %s"}}) {
        const std::string folder = env.dir().file(std::string("localization_") + std::to_string(std::hash<std::string>{}(format)));
        // write() takes a path relative to the test directory while Localization takes the full
        // one, so the directory and its slash are cut off: with "/tmp/t", substr(7) turns
        // "/tmp/t/localization_5" into "localization_5".
        env.dir().write(folder.substr(env.dir().path().size() + 1) + "/EN/interface.xml",
                        std::string("<Localization><String name=\"TITLE_EPISODE_ELEMENTS\">") + format +
                            "</String></Localization>");
        Localization strings(folder, "EN");
        strings.setLanguage("EN", nullptr);
        Localization::setInstance(&strings);
        root.willAppear();
        EXPECT_EQ(label(2), text) << format;
        // The instance points at an object local to this round, so it has to be cleared before the
        // round ends. The check above is an EXPECT, so this line is reached even when it fails.
        Localization::setInstance(nullptr);
        root.willDisappear();
    }
}

TEST_F(EpisodeButtonTest, KidsSafeLocksAdultPackagesAndUnlockingRefreshesEveryButton)
{
    env.application().getConfig()->setBool("options_kids_safe", true);
    root.willAppear();
    // Locked like the third package, but with the last place 0: icon_buy is hidden too.
    EXPECT_EQ(shown(4), "00110000");
    EXPECT_EQ(shown(2), "10001111");

    // A package unlocked while the tree is on show.
    env.application().getGameFlow()->getGame("main_game_3")->setUnlocked(true);
    sendNamedEvent("e_game_unlocked");
    EXPECT_EQ(shown(3), "10001111");
    // After disappearing, the buttons no longer listen.
    root.willDisappear();
    // The package is locked again, yet the expected picture is still the unlocked one, because
    // nothing redraws a button that has disappeared.
    env.application().getGameFlow()->getGame("main_game_3")->setUnlocked(false);
    sendNamedEvent("e_game_unlocked");
    EXPECT_EQ(shown(3), "10001111");
}

} // namespace
