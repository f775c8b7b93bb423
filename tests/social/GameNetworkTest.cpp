// The game network bridge: the id list, the five events, the local service's
// record (sign-in, dropped reports, best scores, its file) and its views.
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostGameNetwork.h"
#include "platform/host/HostGameNetworkView.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/StderrCapture.h"
#include "platform/ios/GameCenterManager.h"
#include "social/Achievement.h"
#include "social/AchievementsMng.h"
#include "social/GameSocialNetwork.h"
#include "social/IOSAchievementsHandler.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Checks the path from a game event to the game network's stored record. Named events reach a
// GameSocialNetwork, which turns them into operations; the id list translates achievement ids, and
// HostGameNetwork keeps percents and best scores in a file that its overlay views display. Sign-in
// is answered through the main-thread queue, so a test has to drain it before the result counts.
// The queue, the overlay, the environment setting and the GameCenterManager are shared by the
// whole process, which is why the fixture cleans up after itself.
const char* const kPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>701332</key><string>zo.streak</string>"
                           "<key>605892</key><integer>17</integer>"
                           "</dict></plist>\n";

// Writes down every operation it is asked for.
class RecordingNetwork : public GameSocialNetwork {
public:
    void connect(Completion* completion) override { calls.push_back(completion ? "connect with" : "connect"); }
    void reportAchievement(const std::string& id, float percent) override
    {
        // percentText drops needless decimals, so a full achievement reads "100".
        calls.push_back("achievement " + id + " " + HostGameNetwork::percentText(percent));
    }
    void reportScore(int64_t score, const std::string& board) override
    {
        calls.push_back("score " + board + " " + std::to_string(score));
    }
    void showAchievements() override { calls.push_back("view achievements"); }
    void showLeaderboard(const std::string& board) override { calls.push_back("view leaderboard " + board); }
    std::vector<std::string> calls;
};

// Events without usable content make no call: an achievement not yet done, one without data, a
// score with an empty board name or no data. A leaderboard event without data still opens the
// view, with an empty name.
TEST(GameNetwork, EventsBecomeOperations)
{
    RecordingNetwork network;
    Achievement achievement;
    achievement.id = "701332";
    sendNamedEvent(kEventAchievement, EventValue(), EventValue(&achievement));
    achievement.done = true;
    sendNamedEvent(kEventAchievement, EventValue(), EventValue(&achievement));
    sendNamedEvent(kEventAchievement);
    sendNamedEvent(kEventGamecenterOpen);
    // This name is translated to board 500212, whereas "500202" below passes through unchanged.
    const std::vector<std::string> zarovuda = {"zarovuda"};
    const std::vector<std::string> board = {"500202"};
    sendNamedEvent(kEventGamecenterLeaderboardOpen, EventValue(), EventValue(zarovuda));
    sendNamedEvent(kEventGamecenterLeaderboardOpen, EventValue(), EventValue(board));
    sendNamedEvent(kEventGamecenterLeaderboardOpen);
    sendJEvent(kEventGamecenterReportScore, EventValue(), "{\"name\":\"500202\",\"score\":1500}");
    sendJEvent(kEventGamecenterReportScore, EventValue(), "{\"name\":\"\",\"score\":1500}");
    sendNamedEvent(kEventGamecenterReportScore);
    // Without a completion object the connect event opens the achievements view; with one, as in
    // the next send, it connects and hands the completion on.
    sendJEvent(kEventGamecenterConnect, EventValue(), "{}");
    GameSocialNetwork::Completion completion;
    sendNamedEvent(kEventGamecenterConnect, EventValue(), EventValue(&completion));
    EXPECT_EQ(network.calls, (std::vector<std::string>{"achievement 701332 100", "view achievements",
                                                       "view leaderboard 500212", "view leaderboard 500202",
                                                       "view leaderboard ", "score 500202 1500", "view achievements",
                                                       "connect with"}));
}

TEST(GameNetwork, TheIdListMapsIdsAndTheRestFallBackToTheGroupForm)
{
    IOSAchievementsHandler handler(kPlist);
    EXPECT_EQ(handler.gameCenterId("701332"), "zo.streak");
    // The list holds this value as an integer, and it must come back as text.
    EXPECT_EQ(handler.gameCenterId("605892"), "17");
    // Two digits are swapped compared with the listed 605892, so the id is unknown and gets the
    // "grp." form.
    EXPECT_EQ(handler.gameCenterId("605982"), "grp.605982");
    // A list that can't be parsed counts as empty, so even 701332 falls back.
    IOSAchievementsHandler broken("<plist><dict><key>");
    EXPECT_EQ(broken.gameCenterId("701332"), "grp.701332");
}

class LocalNetwork : public ::testing::Test {
protected:
    // Makes the test's thread the main thread, so that drain runs the queued answers here.
    void SetUp() override { MainThreadQueue::instance().bindToCurrentThread(); }
    void TearDown() override
    {
        HostOverlay::instance().clearItems();
        unsetenv("ZEMBLE_ORIN_GAME_NETWORK");
    }
    TempDir dir;
};

TEST_F(LocalNetwork, SignInAnswersOnTheNextDrainUnlessSwitchedOff)
{
    HostGameNetwork network(dir.path());
    // The empty setting must come first: the variable is set for "off" and removed again in
    // TearDown, not between the rounds.
    for (const char* setting : {"", "off"}) {
        SCOPED_TRACE(setting);
        if (*setting != '\0')
            setenv("ZEMBLE_ORIN_GAME_NETWORK", setting, 1);
        int answers = 0;
        bool signedIn = false;
        network.authenticate([&](bool ok) {
            ++answers;
            signedIn = ok;
        });
        // authenticate must not answer from within the call; the callback waits in the queue until
        // the drain.
        EXPECT_EQ(answers, 0);
        MainThreadQueue::instance().drain();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(signedIn, *setting == '\0');
    }
}

TEST_F(LocalNetwork, TheRecordKeepsPercentsAndBestScoresInAnOwnerOnlyFile)
{
    {
        HostGameNetwork network(dir.path());
        network.recordAchievement("zo.streak", 100.0f);
        network.recordScore("500202", 1500);
        // A lower score must not replace the best: after 1500 and then 900 the record holds 1500.
        network.recordScore("500202", 900);
        network.recordScore("500212", 12);
    }
    const std::string path = dir.file("host/game_network.json");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask leaves the permission bits; 0600 lets the owner alone read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A new object has to get the record from the file, which shows that it was written out.
    HostGameNetwork again(dir.path());
    EXPECT_EQ(again.achievements(), (std::map<std::string, float>{{"zo.streak", 100.0f}}));
    EXPECT_EQ(again.scores(), (std::map<std::string, int64_t>{{"500202", 1500}, {"500212", 12}}));

    // A damaged record is kept aside before the next write replaces it.
    dir.write("host/game_network.json", "{\"achievements\":");
    // The capture starts before the network is made, because the constructor reads the file and
    // reports the damage.
    StderrCapture log;
    HostGameNetwork broken(dir.path());
    EXPECT_TRUE(broken.achievements().empty());
    EXPECT_EQ(log.finish(), "game network: " + path + " is unreadable; kept as " + path +
                                ".unreadable; starting an empty record\n");
    broken.recordScore("500202", 7);
    EXPECT_NE(TempDir::read(path).find("500202"), std::string::npos);
    // The copy put aside keeps the damaged text unchanged after the new record was written.
    EXPECT_EQ(TempDir::read(path + ".unreadable"), "{\"achievements\":");
}

TEST_F(LocalNetwork, TheViewsListTheRecordAndCloseByButtonOrBack)
{
    HostGameNetwork network(dir.path());
    network.recordAchievement("zo.streak", 100.0f);
    network.recordScore("500202", 1500);
    network.recordScore("500212", 7);
    network.showAchievements();
    network.showLeaderboard("500212");
    auto& overlay = HostOverlay::instance();
    ASSERT_EQ(overlay.items().size(), 2u);
    EXPECT_EQ(overlay.dumpLines(), (std::vector<std::string>{"gamenetwork view=achievements board=-",
                                                             "gamenetwork view=leaderboard board=500212"}));
    auto* board = dynamic_cast<HostGameNetworkView*>(overlay.items()[1].get());
    ASSERT_NE(board, nullptr);
    // The view lists its own board; the 1500 points on 500202 don't appear.
    EXPECT_EQ(board->lines(), std::vector<std::string>{"500212  7"});
    // Back acts on the view opened last. The view leaves the list in updateItems, so the count is
    // checked after that call.
    EXPECT_TRUE(overlay.back());
    overlay.updateItems(0);
    ASSERT_EQ(overlay.items().size(), 1u);
    auto* list = dynamic_cast<HostGameNetworkView*>(overlay.items()[0].get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lines(), std::vector<std::string>{"zo.streak  100%"});
    float x, y, w, h;
    const DeviceProfile profile = DeviceProfile::current();
    list->buttonFrame(profile.screenWidth, profile.screenHeight, x, y, w, h);
    // Two units above the button is a miss, and the view stays; the later touch in the button's
    // centre closes it.
    overlay.touch(HostOverlayItem::Touch::Up, x + w / 2, y - 2);
    overlay.updateItems(0);
    EXPECT_EQ(overlay.items().size(), 1u);
    overlay.touch(HostOverlayItem::Touch::Up, x + w / 2, y + h / 2);
    overlay.updateItems(0);
    EXPECT_TRUE(overlay.items().empty());
}

TEST_F(LocalNetwork, ReportsCountOnlyAfterASuccessfulSignIn)
{
    GameCenterManager& manager = GameCenterManager::sharedGameCenterManager();
    // Both calls give the same object, so its sign-in state and record carry over from one step to
    // the next.
    EXPECT_EQ(&manager, &GameCenterManager::sharedGameCenterManager());
    // Its id list is what lets the report for 701332 be recorded as "zo.streak".
    IOSAchievementsHandler handler(kPlist);
    Achievement streak;
    streak.id = "701332";
    streak.done = true;
    setenv("ZEMBLE_ORIN_GAME_NETWORK", "off", 1);
    manager.authenticateLocalPlayer();
    sendNamedEvent(kEventAchievement, EventValue(), EventValue(&streak));
    // The sign-in is still unanswered at this point, so the report is dropped.
    EXPECT_EQ(manager.network().achievements().count("zo.streak"), 0u);
    MainThreadQueue::instance().drain();
    EXPECT_FALSE(manager.gcSuccess());
    // A refused sign-in drops reports as well, for achievements and scores alike.
    sendNamedEvent(kEventAchievement, EventValue(), EventValue(&streak));
    sendJEvent(kEventGamecenterReportScore, EventValue(), "{\"name\":\"500202\",\"score\":1500}");
    EXPECT_EQ(manager.network().achievements().count("zo.streak"), 0u);
    EXPECT_EQ(manager.network().scores().count("500202"), 0u);

    unsetenv("ZEMBLE_ORIN_GAME_NETWORK");
    // Signing in again after a refusal is allowed, and once the queue has been drained the same
    // two reports are recorded.
    manager.authenticateLocalPlayer();
    MainThreadQueue::instance().drain();
    EXPECT_TRUE(manager.gcSuccess());
    sendNamedEvent(kEventAchievement, EventValue(), EventValue(&streak));
    sendJEvent(kEventGamecenterReportScore, EventValue(), "{\"name\":\"500202\",\"score\":1500}");
    EXPECT_EQ(manager.network().achievements().at("zo.streak"), 100.0f);
    EXPECT_EQ(manager.network().scores().at("500202"), 1500);
}

} // namespace
