/*
 * Drives the game flow over small linked packages and checks how they unlock, reset, reload and
 * are counted. Most tests load the packages first, change them through the flow or through a
 * single package, and then compare several places that must agree: the package's own properties,
 * its save file, the config, and the notices or messages waiting for the player. The main chain
 * runs m1, m2, m3; the q packages are quests, p1 is a puzzle, and ring1 and ring2 link to each
 * other. Packages, config and queues carry over between the steps of a test, so later expectations
 * build on earlier calls.
 */
#include "GameTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/EventNames.h"
#include "menus/NotificationInfo2.h"
#include "menus/NotificationMng.h"
#include "model/LogicEpisode.h"
#include "model/ProgressCounts.h"
#include "ui/DialogManager.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GameFlowPackagesTest : public FlowTest {
protected:
    // The live list, not a copy: a later call also shows the notices added since.
    const std::vector<std::unique_ptr<NotificationInfo>>& notifications()
    {
        return application_.getNotificationMng()->getNotifications();
    }
};

} // namespace

TEST_F(GameFlowPackagesTest, FinishedPackagesUnlockTheirFollowersSilentlyAtLoad)
{
    flow().load();
    EXPECT_FALSE(flow().isUnlocked("m2"));
    EXPECT_FALSE(flow().isUnlocked("q1"));

    // m1 finished in an earlier session; its "unlock" commands never ran.
    writeSave("m1_save.xml", "<Save completed=\"1\" save_version=\"2\"/>");
    // The packages built by the first load do not see the replaced file until they are built
    // again.
    flow().reload();
    EXPECT_TRUE(flow().isUnlocked("m2"));
    EXPECT_TRUE(flow().isUnlocked("q1"));
    // Unlocking goes one link at a time: m2 is unlocked now but not finished, so m3 stays locked.
    EXPECT_FALSE(flow().isUnlocked("m3"));
    EXPECT_TRUE(notifications().empty());
    // Unlike a silent unlockGame(), which sets this property, the unlock at load leaves no mark of
    // a notice.
    EXPECT_FALSE(game("m2").has("sendUnlockNotification"));
    // p1 is unlocked without any package having been finished for it.
    EXPECT_EQ(flow().getUnlockedGameNames(), (std::set<std::string>{"m1", "m2", "p1", "q1"}));
    EXPECT_FALSE(flow().isUnlocked(""));
    EXPECT_FALSE(flow().isUnlocked("nowhere"));
}

// The choice goes by rank: the name remembered in m1, then the configured one, then the first
// unfinished package of the chain. With m1 and m3 completed the gap at m2 wins, and with all three
// completed the last one, m3, is played again.
TEST_F(GameFlowPackagesTest, EpisodeToPlay)
{
    flow().load();
    struct Case {
        const char* remembered; // by the first package
        const char* configured;
        std::vector<const char*> completed;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", {}, "m1"},
        {"", "", {"m1"}, "m2"},
        {"", "", {"m1", "m3"}, "m2"},
        {"", "", {"m1", "m2", "m3"}, "m3"},
        {"", "m2", {}, "m2"},
        {"m3", "m2", {}, "m3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remembered) + "/" + c.configured + "/" + std::to_string(c.completed.size()));
        // The packages are shared by the cases, so completion left by the case before is undone
        // first.
        for (const char* name : {"m1", "m2", "m3"})
            game(name).setCompleted(false);
        for (const char* name : c.completed)
            game(name).setCompleted(true);
        // Removed rather than set to an empty text, so that the case starts with no remembered
        // name at all.
        game("m1").StringStringProperty::remove("initgame_params_episode_name");
        if (*c.remembered != '\0')
            game("m1").set("initgame_params_episode_name", c.remembered);
        // Written even when empty, to clear the name a former case configured.
        config().setString("initgame_params_episode_name", c.configured);
        EXPECT_EQ(flow().getEpisodeToPlay(), c.expected);
    }

    flow().setEpisodeToPlay("m2");
    // The choice is kept in the first package, m1, not in the chosen one, and is in the save file
    // as soon as the call returns.
    EXPECT_EQ(game("m1").getString("initgame_params_episode_name"), "m2");
    EXPECT_NE(readSave("m1_save.xml").find("<Property key=\"initgame_params_episode_name\">m2</Property>"),
              std::string::npos);
}

TEST_F(GameFlowPackagesTest, UnlockAddsTheEpisodeNoticeOnce)
{
    flow().load();
    // An empty or unknown name gives null and changes no package.
    EXPECT_EQ(flow().unlockGame(""), nullptr);
    EXPECT_EQ(flow().unlockGame("nowhere"), nullptr);

    EXPECT_EQ(flow().unlockGame("m2"), &game("m2"));
    EXPECT_TRUE(game("m2").isUnlocked());
    ASSERT_EQ(notifications().size(), 1u);
    // The list holds base pointers; the key, value and icon are checked through the derived type.
    const auto* notice = dynamic_cast<const NotificationInfo2*>(notifications()[0].get());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getMessageKey(), "UNLOCKED_EPISODE");
    EXPECT_EQ(notice->getValue1(), "EPISODE_M2");
    EXPECT_EQ(notice->getIcon(), "/icons/m2.png");
    EXPECT_FALSE(notice->hasClickCmd());
    // The mark is saved together with the unlock, so a restart does not bring the notice again.
    EXPECT_NE(readSave("m2_save.xml").find("<Property key=\"sendUnlockNotification\">1</Property>"),
              std::string::npos);

    // Unlocked already: returned as it is.
    EXPECT_EQ(flow().unlockGame("m2"), &game("m2"));
    // Silent: marked as notified, no notice.
    flow().unlockGame("m3", true);
    EXPECT_EQ(game("m3").getString("sendUnlockNotification"), "1");
    // Notified before (a reset locked it again): no second notice.
    game("q1").set("sendUnlockNotification", "1");
    flow().unlockGame("q1");
    // No "gameName": no notice.
    flow().unlockGame("q2");
    // Still the one notice for m2, after four more calls: m2 again, m3 silently, q1 already marked
    // and q2 without a name to show.
    EXPECT_EQ(notifications().size(), 1u);
    EXPECT_TRUE(game("q1").isUnlocked());
    EXPECT_TRUE(game("q2").isUnlocked());
}

// Each package first opens an element by its own reaction, so what is left afterwards shows which
// packages the reset reached. The counters in the config tell how often: resetting m2 gives m1 0,
// m2 1 and m3 1.
TEST_F(GameFlowPackagesTest, ResetFollowsResetNextLinksEachPackageOnce)
{
    flow().load();
    game("m1").react(pair("Earth", "Fire"));
    game("m2").react(pair("Fire", "Water"));
    game("m3").react(pair("Water", "Water"));

    flow().resetGame("m2");
    EXPECT_FALSE(game("m2").findElement("Steam")->isOpened());
    EXPECT_FALSE(game("m3").findElement("Sea")->isOpened()) << "m2 resets the package after it";
    EXPECT_TRUE(game("m1").findElement("Lava")->isOpened());
    EXPECT_TRUE(game("m2").findElement("Lava")->isOpened()) << "inherited from m1";
    EXPECT_EQ(config().getUInt("m1_reset_count"), 0u);
    EXPECT_EQ(config().getUInt("m2_reset_count"), 1u);
    EXPECT_EQ(config().getUInt("m3_reset_count"), 1u);

    flow().resetGame("m3");
    // The links lead forward only: resetting m3 raises its own counter to 2 and leaves m2 at 1.
    EXPECT_EQ(config().getUInt("m2_reset_count"), 1u);
    EXPECT_EQ(config().getUInt("m3_reset_count"), 2u);

    // ring1 and ring2 reset each other: each is reset once and the walk ends.
    flow().resetGame("ring1");
    // A counter of 2 here would mean that the walk came back to a package it had already reset.
    EXPECT_EQ(config().getUInt("ring1_reset_count"), 1u);
    EXPECT_EQ(config().getUInt("ring2_reset_count"), 1u);
    // An unknown name has nothing to reset; the test just has to get past this call.
    flow().resetGame("nowhere");
}

TEST_F(GameFlowPackagesTest, ReloadReadsTheReplacedSaves)
{
    flow().reload();
    EXPECT_TRUE(flow().getGames().empty()) << "nothing before the first load";
    EXPECT_TRUE(flow().getLogicGame().getPackageNames().empty());

    flow().load();
    flow().setCurrentGame("m1");
    // Steam is opened in memory before the files are replaced, and the new save does not contain
    // it. If it were still open after the reload, old state would have survived.
    game("m1").react(pair("Fire", "Water"));
    flow().update(JTime::fromSeconds(0.016f));

    // A cloud download replaces the files.
    writeSave("m1_save.xml", "<Save save_version=\"2\"><ElementList>"
                             "<Element name=\"Fire\" count=\"1\" initial=\"1\"/>"
                             "<Element name=\"Water\" count=\"1\" initial=\"1\"/>"
                             "<Element name=\"Earth\" count=\"1\" initial=\"1\"/>"
                             "<Element name=\"Air\" count=\"1\" initial=\"1\"/>"
                             "<Element name=\"Lava\" count=\"3\"/></ElementList></Save>");
    // The shared list of opened elements is a file of its own and is read again as well.
    writeSave("opened_elements_save.xml", "<Elements><Element name=\"Cloud\" count=\"1\"/></Elements>");
    flow().reload();
    // The reload rebuilds the packages, so the current game is dropped and has to be entered
    // again.
    EXPECT_EQ(flow().getCurrentGame(), nullptr);
    EXPECT_FALSE(game("m1").findElement("Steam")->isOpened());
    EXPECT_EQ(game("m1").findElement("Lava")->getCount(), 3);
    // Both files together: Cloud comes from the shared list, the other five from m1's save.
    EXPECT_EQ(namesOf(flow().getOpenedElementsMap()),
              (std::vector<std::string>{"Air", "Cloud", "Earth", "Fire", "Lava", "Water"}));
}

TEST_F(GameFlowPackagesTest, ProgressAndElementCounts)
{
    flow().load();
    // m1 (unlocked) opened its four start elements; p1 its two; no quest is unlocked.
    ProgressCounts progress = flow().getProgress();
    EXPECT_EQ(progress.getMainGame(), 4);
    EXPECT_EQ(progress.getQuests(), 0);
    EXPECT_EQ(progress.getPuzzles(), 2);
    // With false the four start elements are left out of both numbers: 4 of 10 becomes 0 of 6.
    EXPECT_EQ(flow().countMainChainElements("", false), GameFlow::Counts(0, 6));

    game("m1").react(pair("Fire", "Water"));
    flow().unlockGame("q1");
    game("q1").react(pair("Water", "Water"));
    // Asked for again, because the object taken before keeps its old numbers.
    progress = flow().getProgress();
    EXPECT_EQ(progress.getMainGame(), 5);
    // One reaction moves the quests from 0 to 5, because what is open in q1 starts to count when
    // q1 is unlocked.
    EXPECT_EQ(progress.getQuests(), 5);
    EXPECT_EQ(progress.getPuzzles(), 2);
    // Steam is the one opened element that is not a start element.
    EXPECT_EQ(flow().countMainChainElements("", false), GameFlow::Counts(1, 6));
}

TEST_F(GameFlowPackagesTest, MainChainCountsFollowEveryChange)
{
    // The counts are kept between changes (conditions ask every frame); each
    // kind of change must count again. m1 → m2 → m3 share ten elements, Beer
    // adult; only m1 is unlocked, with its four start elements.
    flow().load();
    // Asks the flow anew at each use, so that a count kept too long shows up as a wrong number.
    auto counts = [this] { return flow().countMainChainElements("", true); };
    EXPECT_EQ(counts(), GameFlow::Counts(4, 10));
    config().setBool(cfgkey::options_kids_safe, true);
    // The option alone is just a config value; this call carries it to the packages, where Beer
    // drops out of the total.
    flow().applyKidsSafe();
    EXPECT_EQ(counts(), GameFlow::Counts(4, 9)) << "kids-safe hides Beer";
    config().setBool(cfgkey::options_kids_safe, false);
    flow().applyKidsSafe();
    EXPECT_EQ(counts(), GameFlow::Counts(4, 10));

    game("m2").openElement("Lava", 0, false);
    // The total covers the whole chain, locked or not, but opened elements count only from
    // unlocked packages.
    EXPECT_EQ(counts(), GameFlow::Counts(4, 10)) << "m2 is locked";
    flow().unlockGame("m2", true);
    EXPECT_EQ(counts(), GameFlow::Counts(5, 10)) << "unlocked";
    // The name limits where opened elements are looked for, so Lava in m2 is left out; the total
    // stays at 10.
    EXPECT_EQ(flow().countMainChainElements("m1", true), GameFlow::Counts(4, 10)) << "up to m1";
    flow().resetGame("m2");
    // The reset takes Lava out of the count again, back from 5 to 4.
    EXPECT_EQ(counts(), GameFlow::Counts(4, 10)) << "reset";

    // An element opened but not saved is gone once the package reads its save.
    flow().unlockGame("m3", true);
    game("m3").openElement("Sea", 0, false);
    EXPECT_EQ(counts(), GameFlow::Counts(5, 10));
    // Entering a package reads its save, and Sea was opened without being saved, so the count
    // falls from 5 to 4.
    flow().setCurrentGame("m3");
    EXPECT_EQ(counts(), GameFlow::Counts(4, 10)) << "read again";
}

TEST(ProgressCountsTest, HoldsThreeCounts)
{
    // A negative count is kept as given, neither refused nor raised to zero.
    ProgressCounts counts(12, 0, -1);
    EXPECT_EQ(counts.getMainGame(), 12);
    EXPECT_EQ(counts.getQuests(), 0);
    EXPECT_EQ(counts.getPuzzles(), -1);
    counts.setQuests(5);
    EXPECT_EQ(counts.getMainGame(), 12);
    EXPECT_EQ(counts.getQuests(), 5);
    EXPECT_EQ(counts.getPuzzles(), -1);
}

TEST_F(GameFlowPackagesTest, NewMarksOfATypeClearedWithOneEvent)
{
    flow().load();
    flow().unlockGame("q1", true);
    flow().unlockGame("q2", true);
    flow().unlockGame("m2", true);
    // Created after the unlocks, so that events they may send are not counted.
    EventCounter changed("e_change_flag_new");
    flow().clearNewFlagForType("quest");
    // Two quests lose their mark, but listeners hear of it once.
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(game("q1").getString("new"), "0");
    EXPECT_EQ(game("q2").getString("new"), "0");
    EXPECT_NE(readSave("q1_save.xml").find("<Property key=\"new\">0</Property>"), std::string::npos);
    // m2 is of another type and keeps its mark.
    EXPECT_EQ(game("m2").getString("new"), "1");
    flow().clearNewFlagForType("quest");
    EXPECT_EQ(changed.count, 1) << "nothing left to clear";
}

TEST_F(GameFlowPackagesTest, KidsSafe)
{
    flow().load();
    flow().setCurrentGame("m1");
    EXPECT_FALSE(flow().isBlockedByKidsSafe("q2"));
    config().setBool(cfgkey::options_kids_safe, true);
    // The check follows the option at once, before applyKidsSafe() has run.
    EXPECT_TRUE(flow().isBlockedByKidsSafe("q2"));
    EXPECT_FALSE(flow().isBlockedByKidsSafe("q1"));
    EXPECT_FALSE(flow().isBlockedByKidsSafe(""));
    EXPECT_FALSE(flow().isBlockedByKidsSafe("nowhere"));

    flow().applyKidsSafe();
    for (const auto& [name, game] : flow().getGames())
        EXPECT_TRUE(game->isKidsSafe()) << name;
    // Applying the option also leaves the current game, so callers must be ready for a null game
    // afterwards.
    EXPECT_EQ(flow().getCurrentGame(), nullptr);
    EXPECT_FALSE(flow().isMainGameCurrent());
}

TEST_F(GameFlowPackagesTest, NextLocationNotice)
{
    flow().load();
    MessageQueue& messages = application_.getMessageQueue();
    // The result is true even though no message was queued, so it does not tell whether there is a
    // next package.
    EXPECT_TRUE(flow().queueNextLocation());
    EXPECT_FALSE(messages.hasMessage(GameFlow::kShowLocation)) << "no current game";

    flow().setCurrentGame("m1");
    flow().queueNextLocation();
    flow().queueNextLocation();
    // Two requests, one message: after a single pop the queue holds none.
    EXPECT_EQ(messages.popMessage(GameFlow::kShowLocation), "m2");
    EXPECT_FALSE(messages.hasMessage(GameFlow::kShowLocation)) << "queued once";

    flow().setCurrentGame("m2");
    flow().queueNextLocation();
    flow().setCurrentGame("m3");
    flow().showSwitchedToEpisode();
    // Showing the notice uses up the message that was queued while m2 was current.
    EXPECT_FALSE(messages.hasMessage(GameFlow::kShowLocation)) << "the notice is taken";
    EXPECT_EQ(application_.getDialogManager()->getQueuedCount(), 1u) << "announced in a message box";
    const auto& inUse = application_.getMessageBoxManager()->getInUse();
    ASSERT_EQ(inUse.count(""), 1u);
    ASSERT_EQ(inUse.at("").size(), 1u);
    // Taking the first entry is valid because the size was asserted to be 1 above.
    JMessageBox* box = *inUse.at("").begin();
    EXPECT_EQ(box->getButtonMode(), JMessageBox::kButtonsMiddle);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMiddle), "MESSAGEBOX_CONTINUE");
    flow().queueNextLocation();
    EXPECT_FALSE(messages.hasMessage(GameFlow::kShowLocation)) << "m3 has no next package";
}

TEST(GameFlowText, SwitchedToEpisodeReplacesOnlyTheFirstName)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // The first %s takes the name and a later one stays as text. A doubled percent sign becomes
    // one, so "100%% %s" gives "100% X", while a percent sign before anything else, or at the very
    // end, is copied as it is.
    const Case cases[] = {
        {"%d then %s", "%d then X"},   {"Now in %s!", "Now in X!"}, {"%s and %s", "X and %s"},
        {"100%% %s", "100% X"},        {"50% off %s", "50% off X"}, {"no name", "no name"},
        {"%", "%"},                    {"%s%", "X%"},               {"%n %x %s", "%n %x X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameFlow::switchedToEpisodeText(c.format, "X"), c.expected) << c.format;
}

TEST_F(GameFlowPackagesTest, ShopGoodsMissing)
{
    flow().load();
    EXPECT_TRUE(flow().getHintReaction().getSources().isEmpty()) << "no current game";
    flow().setCurrentGame("m1");
    EXPECT_EQ(flow().getHintCount(1), 0);
    // With a hint count of 0 there is nothing to use up, so the package gets no HINT_USED
    // property.
    flow().useHint(1);
    EXPECT_FALSE(game("m1").has("HINT_USED"));
    EXPECT_FALSE(flow().openGhostElementForMana("Steam", 10));
    // Finding a reaction to hint at does not depend on having a hint left; it needs a current
    // game.
    EXPECT_FALSE(flow().getHintReaction().getSources().isEmpty());
}

TEST_F(GameFlowPackagesTest, FinalAndNoPairMarks)
{
    struct Case {
        const char* key; // null: none set
        int64_t offset;  // from the current time
        bool final;
        bool noPair;
    };
    // The table's offsets count from this one reading: a mark set to exactly this time still
    // holds, one set a second earlier is over.
    const int64_t now = application_.getCurrentTime();
    const Case cases[] = {
        {nullptr, 0, false, false},
        {cfgkey::initgame_params_final, 10, true, false},
        {cfgkey::initgame_params_final_buy, 0, true, false},
        {cfgkey::initgame_params_final_buy, -1, false, false},
        {cfgkey::initgame_params_nonpaired, 5, false, true},
        {cfgkey::initgame_params_nonpaired_buy, 1, false, true},
    };
    for (const Case& c : cases) {
        // All four times go back to 0, which counts as not set; otherwise the key of an earlier
        // case would keep its mark active.
        for (const char* key : {cfgkey::initgame_params_final, cfgkey::initgame_params_final_buy,
                                cfgkey::initgame_params_nonpaired, cfgkey::initgame_params_nonpaired_buy})
            config().setUInt(key, 0);
        if (c.key != nullptr)
            config().setUInt(c.key, static_cast<uint64_t>(now + c.offset));
        SCOPED_TRACE(std::string(c.key != nullptr ? c.key : "none") + " " + std::to_string(c.offset));
        // The two marks are independent: either key of a pair turns on its own mark and leaves the
        // other off.
        EXPECT_EQ(flow().isFinalMarkActive(), c.final);
        EXPECT_EQ(flow().isNoPairMarkActive(), c.noPair);
    }
}

TEST_F(GameFlowPackagesTest, ShowLayoutRequestIsDoneOnce)
{
    flow().load();
    flow().setCurrentGame("m1");
    // Comes before the test's own command is placed, so this call cannot be what completes it.
    flow().onShowLayoutDone();
    Command command("show", {}, "");
    // The request keeps a pointer to the command, not a copy, so the command must live until the
    // request is done.
    flow().setShowLayout("Teaser", "intro", &command);
    EXPECT_EQ(flow().getShowLayout().layout, "Teaser");
    EXPECT_EQ(flow().getShowLayout().param, "intro");
    flow().onShowLayoutDone();
    EXPECT_TRUE(command.completed);
    // The pointer is let go along with the completion, so another call cannot reach the command
    // again.
    EXPECT_EQ(flow().getShowLayout().command, nullptr);
}
