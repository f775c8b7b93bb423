// The play menus: the portrait entries' flights in and out and the
// "main_game" decision; the landscape sub-screens in the right area, their
// item buttons, the remembered and requested sub-screens, and leaving.
#include "../screens/ScreensTestSupport.h"
#include "support/BuildPaths.h"

#include "core/CommandDispatcher.h"
#include "core/MessageQueue.h"
#include "menus/PlayMenu.h"
#include "menus/PlayMenuLandscape.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "ui/JButton.h"
#include "ui/LayoutManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Gives the two animation files that JButton names an AnimController with nothing in it that does
// not start by itself. Both fixtures call this before a layout with buttons is loaded, so a click
// in a test sets off no animation of its own.
void writeButtonEffects(ScreensEnvironment& env)
{
    env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
    env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
}

// Every frame count below is in steps of this length: 25 frames are 0.5 s, 60 frames 1.2 s.
const JTime kStep = JTime::fromMilliseconds(20);

// Drives a portrait menu directly through its appearance calls, its commands and update(), without
// showing it through the layout switcher. Each entry is a wrapper "widget_NAME" around a button
// NAME: positions are read from the wrapper, while messages and clicks go by the bare button name.
class PlayMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The second package is the current one from the start, so a later change to "main_game_1"
        // can only come from the menu's own decision.
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/menus/episodes/data", "main_game_2");
        writeButtonEffects(env);
        // The heights carry the tests: "a" lies above "quests", "c" and "main_game" below it. "c"
        // at 668 is exactly 100 above the bottom of a screen 768 high, where the delay of the
        // flight in comes to zero.
        env.writeLayout("play.xml", "<Layout><Widget name=\"content_widget\">"
                                    "<Widget name=\"widget_a\" x=\"10\" y=\"100\"><Button name=\"a\"/></Widget>"
                                    "<Widget name=\"widget_quests\" x=\"20\" y=\"400\"><Button name=\"quests\"/>"
                                    "</Widget>"
                                    "<Widget name=\"widget_c\" x=\"30\" y=\"668\"><Button name=\"c\"/></Widget>"
                                    "<Widget name=\"widget_main_game\" x=\"40\" y=\"500\"><Button name=\"main_game\"/>"
                                    "</Widget></Widget></Layout>");
        menu.setXmlFile("play.xml");
    }
    // Null for an unknown name, and at() reads through the result unchecked, so at() may be given
    // only names that the layout in SetUp() holds.
    Widget* entry(const std::string& name) { return menu.findChild("widget_" + name, true); }
    ofPoint at(const std::string& name) { return entry(name)->getPosition(); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            menu.update(kStep);
    }
    // Queue the message before willAppear(): the opening positions, which are checked before the
    // first frame, already depend on it.
    void message(const std::string& text) { env.application().getMessageQueue().addMessage("PLAY_MENU", text); }

    // The environment is declared first, so it is built before the menu and destroyed after it.
    ScreensEnvironment env;
    PlayMenu menu;
};

TEST_F(PlayMenuTest, EntriesFlyInFromAboveTheLowerOnesFirst)
{
    menu.willAppear();
    for (const char* name : {"a", "quests", "c"})
        EXPECT_FLOAT_EQ(at(name).y, -300.0f) << name;
    EXPECT_FLOAT_EQ(at("a").x, 10.0f);
    frames(1);
    // At the bottom (y = H - 100) it starts at once.
    EXPECT_GT(at("c").y, -300.0f);
    // y = 100 waits (1 - 200 / 768) x 0.7 s, about 0.518 s.
    frames(24);
    // 25 frames have passed, 0.5 s, just short of the wait of 0.518 s. Two more make 0.54 s, and
    // the entry has left its start.
    EXPECT_FLOAT_EQ(at("a").y, -300.0f);
    frames(2);
    EXPECT_GT(at("a").y, -300.0f);
    // 37 frames in all, 0.74 s: even "a", the last to start, has had some 0.22 s of flight and
    // must stand exactly at its place in the layout.
    frames(10);
    for (const auto& [name, y] : {std::pair<const char*, float>{"a", 100}, {"quests", 400}, {"c", 668}})
        EXPECT_FLOAT_EQ(at(name).y, y) << name;
}

TEST_F(PlayMenuTest, AMessageOpensAroundItsEntryAndTwoLinesOpenAroundNone)
{
    message("quests");
    menu.willAppear();
    // The named entry starts at the origin in x as well as y, not at its own x of 20. The entries
    // above it start over the top edge at -300, those below it under the bottom edge at 768 + 100
    // = 868.
    EXPECT_EQ(at("quests"), ofPoint(0, 0, 0));
    EXPECT_FLOAT_EQ(at("a").y, -300.0f);
    EXPECT_FLOAT_EQ(at("c").y, 868.0f);
    EXPECT_FLOAT_EQ(at("main_game").y, 868.0f);
    // The named entry rests before it flies: it has not moved after 0.1 s, has moved by 0.14 s and
    // is home by 0.22 s. Changing the delay or the length of the flight means changing these three
    // counts together.
    frames(5);
    EXPECT_EQ(at("quests"), ofPoint(0, 0, 0));
    frames(2);
    EXPECT_NE(at("quests"), ofPoint(0, 0, 0));
    frames(4);
    EXPECT_EQ(at("quests"), ofPoint(20, 400, 0));
    // Leaving drops the motions, so the next appearance in this test starts without leftovers.
    menu.didDisappear();
    EXPECT_TRUE(menu.getMotions().isEmpty());

    // The whole text counts as one name. Two lines match no entry, even though each line alone
    // would, and the menu opens as it does without a message. The same goes for an unknown name
    // below.
    message("quests\nc");
    menu.willAppear();
    for (const char* name : {"a", "quests", "c", "main_game"})
        EXPECT_FLOAT_EQ(at(name).y, -300.0f) << name;
    menu.didDisappear();
    message("nothing_of_that_name");
    menu.willAppear();
    EXPECT_FLOAT_EQ(at("quests").y, -300.0f);
}

TEST_F(PlayMenuTest, AClickFliesEverythingOutAroundItsEntryButMainGame)
{
    menu.willAppear();
    // 1.2 s is well past the 0.74 s that the flight in needs, so the empty motions after the click
    // on "main_game" show that the click started none, not that old ones were still running.
    frames(60);
    menu.findChildAs<JButton>("main_game", true)->performClick();
    EXPECT_TRUE(menu.getMotions().isEmpty());
    menu.findChildAs<JButton>("quests", true)->performClick();
    // 0.12 s is enough for the whole flight out. The clicked entry ends at the origin. The others
    // keep their x and end 100 beyond the nearer edge: "a" at -100, and "c" and "main_game" at
    // 868. So "main_game" does fly when another entry is clicked.
    frames(6);
    EXPECT_EQ(at("quests"), ofPoint(0, 0, 0));
    EXPECT_EQ(at("a"), ofPoint(10, -100, 0));
    EXPECT_EQ(at("c"), ofPoint(30, 868, 0));
    EXPECT_EQ(at("main_game"), ofPoint(40, 868, 0));
}

TEST_F(PlayMenuTest, MainGameShowsTheScreenWhenTheFirstPackageIsUnlockedAndStartsItOtherwise)
{
    // The orientation is set before the layouts are loaded, as the list below is for the portrait
    // aspect.
    env.setLandscape(false);
    env.writeLayout("tree.xml", "<Layout/>");
    LayoutManager& layouts = *env.application().getLayoutManager();
    layouts.loadLayoutsText("<Layouts aspect=\"portrait\"><Layout name=\"MainGameMenu\" xml=\"tree.xml\"/></Layouts>",
                            "layouts.xml");
    ChangeWidgetController& switcher = env.application().getLayoutSwitcher();
    GameFlow& flow = *env.application().getGameFlow();
    flow.getGame("main_game_1")->setUnlocked(true);
    EXPECT_TRUE(menu.handleCommand("main_game", {"MainGameMenu", "crossfade"}));
    // The switch takes several updates. The loop ends as soon as the screen is current and gives
    // up after 40 steps, 0.8 s, so a switch that never happens fails the check below instead of
    // hanging.
    for (int i = 0; i < 40 && switcher.getCurrentName() != "MainGameMenu"; ++i)
        switcher.update(kStep);
    EXPECT_EQ(switcher.getCurrentName(), "MainGameMenu");
    // Showing the screen starts no game: the current package is still the one from SetUp().
    EXPECT_EQ(env.application().getGameFlow()->getCurrentGameName(), "main_game_2");

    flow.getGame("main_game_1")->setUnlocked(false);
    EXPECT_TRUE(menu.handleCommand("main_game", {"MainGameMenu", "crossfade"}));
    EXPECT_EQ(flow.getCurrentGameName(), "main_game_1");
    // "on_right" belongs to the landscape menu, so the portrait one refuses it.
    EXPECT_FALSE(menu.handleCommand("on_right", {"MainGameMenu"}));
}

// Here the menu comes from the layout manager, as do its sub-screens, so the tests can follow who
// holds a sub-screen through its parent, its use count and its command handler name.
class PlayMenuLandscapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setLandscape(true);
        writeButtonEffects(env);
        // Three buttons carry the "item_" prefix followed by a screen's name. "other" lacks it and
        // must not be counted among the item buttons.
        env.writeLayout("play_l.xml", "<Layout><Widget name=\"button_main\">"
                                      "<Button name=\"item_MainGameMenu\"/><Button name=\"item_QuestsMenu\"/>"
                                      "<Button name=\"item_PuzzlesMenu\"/><Button name=\"other\"/></Widget>"
                                      "<Widget name=\"right\" x=\"384\" width=\"640\" height=\"768\"/></Layout>");
        for (const char* file : {"tree.xml", "quests.xml", "puzzles.xml"})
            env.writeLayout(file, "<Layout/>");
        // No item button is called after "Special", so a mark seen while it is shown can only come
        // from its property.
        env.writeLayout("special.xml", "<Layout><Properties><Property key=\"btn_selected\">item_QuestsMenu</Property>"
                                       "</Properties></Layout>");
        layouts().loadLayoutsText(
            "<Layouts aspect=\"landscape\"><Layout name=\"PlayMenu\" xml=\"play_l.xml\" class=\"PlayMenuLandscape\"/>"
            "<Layout name=\"MainGameMenu\" xml=\"tree.xml\"/><Layout name=\"QuestsMenu\" xml=\"quests.xml\"/>"
            "<Layout name=\"PuzzlesMenu\" xml=\"puzzles.xml\"/><Layout name=\"Special\" xml=\"special.xml\"/>"
            "</Layouts>",
            "layouts.xml");
        // The class attribute in the list decides what is built. The cast gives null if it was not
        // a PlayMenuLandscape, and the assertion then ends the set-up before a test can use the
        // pointer.
        menu = dynamic_cast<PlayMenuLandscape*>(layouts().acquireLayout("PlayMenu"));
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override
    {
        // TearDown() runs even when SetUp() failed its assertion, hence the null check. A menu
        // still shown leaves here, while the environment with its layout manager exists.
        if (menu != nullptr && menu->isShown())
            leave();
    }
    LayoutManager& layouts() { return *env.application().getLayoutManager(); }
    void appear()
    {
        // The three frames after the two appearance calls let the sub-screen's switch go through
        // before a test looks at the result.
        menu->willAppear();
        menu->didAppear();
        frames(3);
    }
    void leave()
    {
        menu->willDisappear();
        menu->didDisappear();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            menu->update(kStep);
    }
    // The item buttons showing "selected".
    std::string selected()
    {
        // The names are joined without a separator, so comparing with one name also proves that no
        // second item is marked.
        std::string names;
        for (JButton* item : menu->getItemButtons())
            if (item != nullptr && item->getState() == "selected")
                names += item->getName();
        return names;
    }
    bool handlesSubCommands(const std::string& screen)
    {
        Layout* layout = cached(screen);
        std::vector<std::string> names = CommandDispatcher::instance().namesOf(layout);
        return layout != nullptr && std::find(names.begin(), names.end(), "cur_sublayout") != names.end();
    }
    // The screen in the cache, used or not.
    Layout* cached(const std::string& screen)
    {
        auto found = layouts().getLoaded().find(screen);
        return found != layouts().getLoaded().end() ? found->second.layout : nullptr;
    }
    // Zero means either cached but unused or not in the cache at all. Where the difference
    // matters, the tests also read cached().
    uint64_t uses(const std::string& screen)
    {
        auto found = layouts().getLoaded().find(screen);
        return found != layouts().getLoaded().end() ? found->second.uses : 0;
    }

    ScreensEnvironment env;
    PlayMenuLandscape* menu = nullptr;
};

TEST_F(PlayMenuLandscapeTest, TheFirstAppearanceShowsTheTreeOnTheRightAndMarksItsItem)
{
    appear();
    EXPECT_EQ(menu->getCurrentSubScreen(), "MainGameMenu");
    Layout* tree = layouts().findLayout("MainGameMenu");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getParent(), menu->findChild("right", true));
    EXPECT_TRUE(handlesSubCommands("MainGameMenu"));
    EXPECT_EQ(selected(), "item_MainGameMenu");
    EXPECT_EQ(menu->getItemButtons().size(), 3u);
    EXPECT_FALSE(menu->findChild("button_main", false)->isVisible());
    std::string line;
    menu->describe(line);
    EXPECT_EQ(line, " sub=MainGameMenu");

    // The shown one again: answered, nothing requested; no name: refused.
    EXPECT_TRUE(menu->handleCommand("on_right", {"MainGameMenu"}));
    EXPECT_EQ(menu->getSubScreenSwitcher().getRequestCount(), 0u);
    EXPECT_FALSE(menu->handleCommand("on_right", {}));
    EXPECT_FALSE(menu->handleCommand("main_game", {"x"}));

    // A sub-screen's property names the item to mark.
    EXPECT_TRUE(menu->handleCommand("on_right", {"Special"}));
    frames(3);
    EXPECT_EQ(selected(), "item_QuestsMenu");
}

TEST_F(PlayMenuLandscapeTest, LeavingGivesTheSubScreenBackAndReturningShowsItAgain)
{
    appear();
    EXPECT_TRUE(menu->handleCommand("on_right", {"QuestsMenu"}));
    frames(3);
    EXPECT_EQ(menu->getCurrentSubScreen(), "QuestsMenu");
    EXPECT_EQ(selected(), "item_QuestsMenu");
    // The replaced screen is given back, not deleted: no uses and no parent, yet still in the
    // cache.
    EXPECT_EQ(uses("MainGameMenu"), 0u);
    EXPECT_EQ(cached("MainGameMenu")->getParent(), nullptr);
    leave();
    Layout* quests = cached("QuestsMenu");
    EXPECT_EQ(quests->getParent(), nullptr);
    EXPECT_EQ(uses("QuestsMenu"), 0u);
    EXPECT_FALSE(handlesSubCommands("QuestsMenu"));
    // Nobody answers to "cur_sublayout" once the menu has left, so a command sent there is refused
    // instead of reaching a hidden screen.
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("anything", {}, "cur_sublayout")));
    // The current name is cleared on leaving while the remembered one stays. That one is what the
    // next appearance shows in place of the tree.
    EXPECT_EQ(menu->getCurrentSubScreen(), "");
    EXPECT_EQ(menu->getRememberedSubScreen(), "QuestsMenu");

    appear();
    EXPECT_EQ(menu->getCurrentSubScreen(), "QuestsMenu");
    EXPECT_EQ(uses("QuestsMenu"), 1u);
    EXPECT_TRUE(handlesSubCommands("QuestsMenu"));
}

TEST_F(PlayMenuLandscapeTest, ARequestedSubScreenIsTheOneLeftOnShow)
{
    env.application().getMessageQueue().addMessage("PLAY_MENU_RIGHT", "PuzzlesMenu");
    appear();
    frames(3);
    EXPECT_EQ(menu->getCurrentSubScreen(), "PuzzlesMenu");
    EXPECT_EQ(selected(), "item_PuzzlesMenu");
    // The tree is in the cache although another screen was requested, but it has been taken off
    // the right area.
    EXPECT_EQ(cached("MainGameMenu")->getParent(), nullptr);
    // An unknown name leaves the sub-screen as it is.
    EXPECT_TRUE(menu->handleCommand("on_right", {"Nowhere"}));
    frames(3);
    EXPECT_EQ(menu->getCurrentSubScreen(), "PuzzlesMenu");
}

TEST_F(PlayMenuLandscapeTest, ASubScreenPurgedWhileShown)
{
    appear();
    // The purge takes the sub-screen from under the menu, and deleteRetired() then frees what was
    // retired. The frames that follow would touch a dead layout if the menu still held on to it.
    layouts().purgeAllExcept(menu);
    layouts().deleteRetired();
    frames(3);
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("anything", {}, "cur_sublayout")));
    leave();
    // Leaving and appearing again must work after the loss and bring a newly loaded tree.
    appear();
    EXPECT_EQ(menu->getCurrentSubScreen(), "MainGameMenu");
}

} // namespace
