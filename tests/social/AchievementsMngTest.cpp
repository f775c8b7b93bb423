// The achievements manager: unlocks, delayed unlocks over the timer and a
// restart, the discovery streak, package entries, the save file and its
// damage, the start-up announcement and the reset.
#include "AchievementsTestSupport.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/JTime.h"
#include "core/SchedulerTime.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "social/AchievementsCheckerZembleOrin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Packs several parsing cases into one text: id "b" appears twice, its second entry has no points,
// an element of another name sits between them, and "a" comes after "b" so that sorting shows in
// the save.
const std::string kSmallDefinitions = "<Root>\n"
                                      "\t<Achievement points=\"5\" name=\"FIRST\" openfeintid=\"b\" image=\"b.png\"/>\n"
                                      "\t<Other openfeintid=\"x\"/>\n"
                                      "\t<Achievement name=\"SECOND\" openfeintid=\"a\" image=\"a.png\"/>\n"
                                      "\t<Achievement name=\"THIRD\" openfeintid=\"b\" image=\"b2.png\"/>\n"
                                      "</Root>\n";

// Builds the exact save file, with one tab before each entry and a newline after the root, because
// the tests compare whole texts.
std::string saveText(const std::vector<std::string>& lines)
{
    std::string text = "<Achievements>\n";
    for (const std::string& line : lines)
        text += "\t" + line + "\n";
    return text + "</Achievements>\n";
}

// Attribute order and spacing are part of the comparison. For ("b", 1, 1, 0) the attributes read
// done="1" animationComplete="1" openfeintid="b" dt="0", where dt is the remaining delay in
// seconds.
std::string entry(const char* id, int done, int notified, int delay)
{
    return std::string("<Achievement done=\"") + std::to_string(done) + "\" animationComplete=\"" +
           std::to_string(notified) + "\" openfeintid=\"" + id + "\" dt=\"" + std::to_string(delay) + "\" />";
}

size_t notificationCount(Application& application)
{
    return application.getNotificationMng()->getNotifications().size();
}

TEST(AchievementsMng, DefinitionsReplaceByIdAndTheSaveFileIsOrderedTabIndentedText)
{
    AchievementsEnvironment env(kSmallDefinitions);
    AchievementsMng manager;
    // Three entries but two ids: the later "b" takes the place of the first.
    ASSERT_EQ(manager.getAchievements().size(), 2u);
    const Achievement* b = manager.find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "THIRD");
    // The first "b" had 5 points and the second gives none. A result of 0 shows that the entry is
    // replaced as a whole, not merged.
    EXPECT_EQ(b->points, 0);
    EXPECT_EQ(b->getShownImage(), "/achievements/lock_achievement.png");
    EXPECT_EQ(manager.find("x"), nullptr);

    manager.unlock("b");
    // The save lists "a" before "b" although the definitions have them the other way round. The
    // unlock also sets the notified flag, since its notification has been queued by then.
    EXPECT_EQ(env.saved(), saveText({entry("a", 0, 0, 0), entry("b", 1, 1, 0)}));
    // The pointer was fetched before the unlock, so the change must happen in the same object.
    EXPECT_EQ(b->getShownImage(), "b2.png");
    ASSERT_EQ(notificationCount(env.application()), 1u);
    const NotificationInfo& note = *env.application().getNotificationMng()->getNotifications().front();
    EXPECT_EQ(note.getMessageKey(), "THIRD");
    EXPECT_EQ(note.getIcon(), "b2.png");
    EXPECT_EQ(note.getClickCmd(), "layout");
    EXPECT_EQ(note.getClickParam(), "Achievements");
}

TEST(AchievementsMng, AnUnlockOfADoneOrUnknownIdChangesNothing)
{
    AchievementsEnvironment env;
    AchievementsMng manager;
    // Created after the manager, so the announcements of the manager's construction are not
    // recorded and the counts start from zero.
    AchievementRecorder recorder;
    manager.unlock("605982");
    ASSERT_EQ(recorder.ids(), std::vector<std::string>{"605982"});
    EXPECT_TRUE(recorder.seen[0].done);
    EXPECT_EQ(recorder.seen[0].name, "ACH_605982");
    const std::string saved = env.saved();

    manager.unlock("605982");
    // A delayed unlock must not arm a countdown on an achievement that is already done; the delay
    // is checked to be 0 below.
    manager.unlock("605982", 30);
    manager.unlock("no_such_id");
    manager.unlock("no_such_id", 30);
    EXPECT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(manager.find("605982")->delay, 0);
    EXPECT_FALSE(manager.isDone("no_such_id"));
    EXPECT_EQ(env.saved(), saved);
    EXPECT_EQ(notificationCount(env.application()), 1u);
}

TEST(AchievementsMng, ReviewerArmsADelayThatTheTimerFinishesAlsoAfterARestart)
{
    // The "Reviewer" key is judged by the rule set, which has to be registered before the event is
    // sent.
    registerAchievementsChecker();
    AchievementsEnvironment env;
    {
        AchievementsMng manager;
        sendNamedEvent(kEventCheckAchievement, EventValue(), EventValue("Reviewer"));
        EXPECT_FALSE(manager.isDone("605992"));
        EXPECT_NE(env.saved().find(entry("605992", 0, 0, 60)), std::string::npos);

        // From 60 seconds, 20.5 leave 39.5, and the delay, kept in whole seconds, reads 39. The
        // file follows at once.
        manager.onTimer(JTime::fromSeconds(20.5));
        EXPECT_EQ(manager.find("605992")->delay, 39);
        EXPECT_NE(env.saved().find(entry("605992", 0, 0, 39)), std::string::npos);
        // A second arming replaces the running countdown.
        manager.unlock("605992", 40);
        // Puts the new countdown of 40 into the file before this manager goes.
        manager.saveProgress();
    }
    SchedulerTime scheduler;
    AchievementRecorder recorder;
    AchievementsMng restarted;
    // Drops what the new manager announced while being built, so that only the timer's unlock is
    // left to compare.
    recorder.seen.clear();
    restarted.startTimer(scheduler);
    // Runs 39 ticks of one second, which leaves one second of the 40. The single tick after the
    // loop must be the one that unlocks.
    for (int second = 1; second < 40; ++second)
        scheduler.update(JTime::fromSeconds(1.0));
    EXPECT_FALSE(restarted.isDone("605992"));
    scheduler.update(JTime::fromSeconds(1.0));
    EXPECT_TRUE(restarted.isDone("605992"));
    EXPECT_EQ(recorder.ids(), std::vector<std::string>{"605992"});
    EXPECT_NE(env.saved().find(entry("605992", 1, 1, 0)), std::string::npos);
}

TEST(AchievementsMng, TheFifthDiscoveringReactionInARowUnlocksTheStreak)
{
    AchievementsEnvironment env;
    AchievementsMng manager;
    Config& config = *env.application().getConfig();
    // Stops one short of the streak, so the failed reaction has something to break.
    for (int i = 0; i < 4; ++i)
        sendNamedEvent(kEventElementDiscovered, EventValue(), EventValue(1));
    sendNamedEvent(kEventElementReactionFailed);
    EXPECT_EQ(config.getUInt(cfgkey::initgame_params_consequent_discoveries), 0u);
    // Four more make eight discoveries in total but only four in a row. If the failure hadn't
    // cleared the counter, the achievement would be done here.
    for (int i = 0; i < 4; ++i)
        sendNamedEvent(kEventElementDiscovered, EventValue(), EventValue(1));
    EXPECT_FALSE(manager.isDone("701332"));
    sendNamedEvent(kEventElementDiscovered, EventValue(), EventValue(1));
    EXPECT_TRUE(manager.isDone("701332"));
    sendNamedEvent(kEventElementDiscovered, EventValue(), EventValue(1));
    // The counter isn't cleared by the unlock: the discovery after the fifth takes it to 6.
    EXPECT_EQ(config.getUInt(cfgkey::initgame_params_consequent_discoveries), 6u);
}

TEST(AchievementsMng, EveryStepIntoAMainPackageAnnouncesItsEntryAgainAQuestOnlyOnce)
{
    AchievementsEnvironment env;
    env.useGameData(BuildPaths::fixturesDir() + "/social/achievements/data");
    AchievementsMng manager;
    AchievementRecorder recorder;
    GameFlow& flow = *env.application().getGameFlow();
    // The entry's id is "go_to_" plus the name of the current game, so this one leads to
    // go_to_main_game_3.
    flow.setCurrentGame("main_game_3");
    sendNamedEvent(kEventStepNextEpisode);
    sendNamedEvent(kEventStepNextEpisode);
    flow.setCurrentGame("quest_1");
    sendNamedEvent(kEventStepNextEpisode);
    sendNamedEvent(kEventStepNextEpisode);
    EXPECT_EQ(recorder.ids(), (std::vector<std::string>{"go_to_main_game_3", "go_to_main_game_3", "go_to_quest_1"}));
    // A main package's entry is announced without being marked done, which is why the second step
    // announces it again. The quest's entry becomes done the first time and stays silent after
    // that.
    EXPECT_FALSE(manager.isDone("go_to_main_game_3"));
    EXPECT_TRUE(manager.isDone("go_to_quest_1"));
    EXPECT_NE(env.saved().find(entry("go_to_main_game_3", 0, 0, 0)), std::string::npos);
}

TEST(AchievementsMng, AStartAnnouncesEveryAchievementNamelessAndNotifiesADoneOneNotYetNotified)
{
    AchievementsEnvironment env(kSmallDefinitions);
    // The save has a different root name, an entry for "a" without the notified flag and an id
    // that has no definition. The first two are accepted, and "gone" is missing from the rewritten
    // file.
    env.writeSave("<Anything>\n\t<Achievement done=\"1\" openfeintid=\"a\" dt=\"0\"/>\n"
                  "\t<Achievement done=\"1\" animationComplete=\"1\" openfeintid=\"gone\"/>\n</Anything>\n");
    // Here the recorder comes first, because the announcements are sent during the manager's
    // construction.
    AchievementRecorder recorder;
    AchievementsMng manager;
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].id, "a");
    EXPECT_TRUE(recorder.seen[0].done);
    // The start-up event carries id and done flag but an empty name, although the manager itself
    // knows the name, as the check on find shows.
    EXPECT_EQ(recorder.seen[0].name, "");
    EXPECT_EQ(recorder.seen[1].id, "b");
    EXPECT_FALSE(recorder.seen[1].done);
    EXPECT_EQ(manager.find("a")->name, "SECOND");
    // Only "a" is done and not yet notified, so it gets the one notification. Its flag is then
    // saved as 1, which keeps it from being notified again at the next start.
    EXPECT_EQ(notificationCount(env.application()), 1u);
    EXPECT_EQ(env.saved(), saveText({entry("a", 1, 1, 0), entry("b", 0, 0, 0)}));

    recorder.seen.clear();
    // Unlike the start-up round, this one covers only done achievements and includes their names.
    manager.announceDone();
    ASSERT_EQ(recorder.ids(), std::vector<std::string>{"a"});
    EXPECT_EQ(recorder.seen[0].name, "SECOND");

    // A restored save is read again and announced.
    env.writeSave(saveText({entry("b", 1, 1, 0)}));
    recorder.seen.clear();
    // The file wins over memory: "a" was done but is absent from the restored save, so it is
    // locked again. Both entries are announced, whatever their state.
    manager.reload();
    EXPECT_FALSE(manager.isDone("a"));
    EXPECT_TRUE(manager.isDone("b"));
    EXPECT_EQ(recorder.ids(), (std::vector<std::string>{"a", "b"}));
}

TEST(AchievementsMng, ResetAllLocksEverythingAndKeepsDelays)
{
    AchievementsEnvironment env(kSmallDefinitions);
    AchievementsMng manager;
    manager.unlock("a");
    // Arms a delay of 12 seconds, leaving "b" locked. The reset clears the done and notified flags
    // but the 12 stays in the save.
    manager.unlock("b", 12);
    manager.resetAll();
    EXPECT_EQ(env.saved(), saveText({entry("a", 0, 0, 0), entry("b", 0, 0, 12)}));
}

TEST(AchievementsMng, DamagedFilesLeaveEverythingLockedAndTheUnreadableSaveIsKeptAside)
{
    {
        AchievementsEnvironment env(kSmallDefinitions);
        // The text breaks off inside the root element, so it can't be parsed. The manager starts
        // with everything locked and the old content is kept under the added suffix, out of reach
        // of the next save.
        env.writeSave("<Achievements><Achievement done=\"1\"");
        AchievementsMng manager;
        EXPECT_FALSE(manager.isDone("a"));
        EXPECT_EQ(TempDir::read(env.savePath() + ".unreadable"), "<Achievements><Achievement done=\"1\"");
        manager.unlock("a");
        EXPECT_EQ(env.saved(), saveText({entry("a", 1, 1, 0), entry("b", 0, 0, 0)}));
    }
    {
        registerAchievementsChecker();
        // This time the definitions are cut off. The manager has no entries, so a direct unlock
        // and a rule-set run both find nothing to change, and the save is an empty root.
        AchievementsEnvironment env("<Achievements><Achievement openfeintid=");
        AchievementsMng manager;
        EXPECT_TRUE(manager.getAchievements().empty());
        manager.unlock("605982");
        sendNamedEvent(kEventCheckAchievement);
        EXPECT_EQ(env.saved(), "<Achievements />\n");
    }
}

} // namespace
