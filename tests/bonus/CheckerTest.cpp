// The bonus checker's custom bonuses (social likes through a fake "facebook"
// handler, handler checks through a test handler class), its connect
// invitations and its connection rewards.
#include "BonusTestSupport.h"

#include "bonus/BonusHandler.h"
#include "core/EventDispatcher.h"
#include "core/Factory.h"
#include "social/GameSocialNetwork.h"
#include "social/MessageBoxFacebookGreeting.h"
#include "social/SocialHandler.h"
#include "social/SocialManager.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace bonustest;

namespace {

// What the fakes saw and answer.
struct FakeSocial {
    // Results start out favourable: connected, and a like check that comes back "true". A test
    // that needs something else changes the state before the event that triggers the check.
    bool connected = true;
    std::string answer = "true";
    std::vector<std::string> requests; // "ACTION PICTURE TAG"
};
// Handlers are registered by class, so a test has no instance to configure or question. This
// shared static stands in for one. It outlives a single test, which is why SetUp overwrites it
// with a fresh value.
FakeSocial& fakeSocial()
{
    static FakeSocial state;
    return state;
}

// The "facebook" handler of the tests: checks answer at once.
class FakeFacebookHandler : public SocialHandler {
public:
    bool isConnected() override { return fakeSocial().connected; }
    // Records the request, then answers inside the same call. The answer goes into the share
    // info's value before complete() and finish() run, so it is already in place when the
    // completion is reported. A test can therefore check rewards as soon as the event returns.
    void start() override
    {
        ShareInfo info = getShareInfo();
        fakeSocial().requests.push_back(info.action + " " + info.picture + " " + info.tag);
        info.value = fakeSocial().answer;
        setShareInfo(info);
        complete(0, "");
        finish();
    }
};

struct HandlerChecks {
    // 1 means not earned yet and leaves the bonus in "check"; 0 is a pass and completes it.
    int result = 1;
    std::vector<std::string> keys;
};
HandlerChecks& handlerChecks()
{
    static HandlerChecks state;
    return state;
}

// A game network whose sign-in the test chooses.
class SignInNetwork : public GameSocialNetwork {
public:
    bool isSignedIn() const override { return signedIn; }
    void reportAchievement(const std::string&, float) override {}
    void reportScore(int64_t, const std::string&) override {}
    void showAchievements() override {}
    void showLeaderboard(const std::string&) override {}
    bool signedIn = false;
};

// The custom handler of the tests: answers the configured result at once.
class TestCheckHandler : public BonusHandler {
public:
    // The key is recorded before the answer, so keys shows both how often and in what order the
    // checker asked. The callback runs before check() returns, so no pumping or waiting is needed
    // after an event.
    void check(const std::string& key, CheckResult result) override
    {
        handlerChecks().keys.push_back(key);
        result(key, handlerChecks().result, "", this);
    }
};

class CheckerTest : public ::testing::Test {
protected:
    // The two statics are reset here because they survive from test to test. Layouts and presets
    // are only prepared; each test calls env.start() itself, so it can still add presets before
    // that.
    void SetUp() override
    {
        IM_FACTORY_REGISTER("facebook", FakeFacebookHandler);
        IM_FACTORY_REGISTER("test_check", TestCheckHandler);
        fakeSocial() = FakeSocial();
        handlerChecks() = HandlerChecks();
        env.writeLayout("message_box/message_box_shop_bonus.xml", "<Dialog name=\"shop_bonus_box\"/>");
        env.writeLayout("message_box/message_box_connect_facebook.xml", "<Dialog name=\"fb_box\"/>");
        env.presets = {{"social_net_config_hidden", "0"}};
    }

    // Marks the bonuses started ("check") and has the checker reload them.
    void startBonuses(const std::vector<std::pair<std::string, std::string>>& bonuses)
    {
        // The description has to be in the config under the bonus key, and the state set to 1,
        // before the checker reads them.
        for (const auto& [key, description] : bonuses) {
            env.config().setString(key, description);
            env.checker()->setBonusState(key, 1, false);
        }
        // Comes last because the reload picks up what the loop stored. It also fixes the second in
        // which ordinary events are ignored.
        env.checker()->startListening();
    }
    // One qualifying event a second later than the last.
    void event(const std::string& name = "event_application_return")
    {
        // now starts at kNow, the second of the reload, so the first event() arrives at kNow + 1
        // and is not swallowed. Calling sendNamedEvent directly leaves the clock where it is.
        env.setWallClock(++now);
        sendNamedEvent(name);
    }

    BonusEnvironment env;
    int64_t now = BonusEnvironment::kNow;
};

// Each description names its route: "custom" asks the handler class registered under "test_check",
// while "facebook" goes through the social handler and pays the pack named by "id".
const std::string kCustom = "{\"type\":\"custom\",\"class\":\"test_check\"}";
const std::string kLike = "{\"type\":\"facebook\",\"uri\":\"fb_page\",\"id\":\"like_pack\"}";

} // namespace

// Keys compare as text, so "shop_bonus_10" precedes "shop_bonus_2" because '1' sorts before '2'.
// The forced check is not held back by the reload's second, but it reaches only bonuses whose
// class equals the event's text.
TEST_F(CheckerTest, CustomBonusesAreWalkedInKeyTextOrderAndNotInTheReloadsSecond)
{
    env.start();
    startBonuses({{"shop_bonus_2", kCustom}, {"shop_bonus_10", kCustom}});
    ASSERT_EQ(env.checker()->getCustomBonuses().size(), 2u);
    sendNamedEvent("event_application_return"); // the reload's second: nothing
    EXPECT_TRUE(handlerChecks().keys.empty());
    sendNamedEvent("event_force_check_bonus", EventValue(), EventValue("other_class"));
    EXPECT_TRUE(handlerChecks().keys.empty());
    sendNamedEvent("event_force_check_bonus", EventValue(), EventValue("test_check"));
    EXPECT_EQ(handlerChecks().keys, (std::vector<std::string>{"shop_bonus_10", "shop_bonus_2"}));
}

TEST_F(CheckerTest, AFailedHandlerCheckIsAskedAgainAfterAMinuteAnUnknownClassStaysInCheck)
{
    env.start();
    startBonuses({{"shop_bonus_1", kCustom}, {"shop_bonus_3", "{\"type\":\"custom\",\"class\":\"no_such\"}"}});
    event();
    EXPECT_EQ(handlerChecks().keys.size(), 1u);
    // The first check ran at kNow + 1. These 59 events cover kNow + 2 to kNow + 60, all less than
    // a minute after it, so the count stays at 1.
    for (int second = 0; second < 59; ++second)
        event();
    EXPECT_EQ(handlerChecks().keys.size(), 1u);
    // Two events, at kNow + 61 and kNow + 62, bring exactly one more question: the wait starts
    // again once the handler has been asked.
    event();
    event();
    EXPECT_EQ(handlerChecks().keys.size(), 2u);
    EXPECT_EQ(env.config().getString("shop_bonus_1_state"), "check");
    EXPECT_EQ(env.config().getString("shop_bonus_3_state"), "check");
    EXPECT_EQ(env.checker()->getCustomBonuses().size(), 2u);

    // A pass grants the handler's pack (none here: the message only) and completes it.
    handlerChecks().result = 0;
    // Seventy seconds are enough to pass another full minute since the last question, whichever of
    // the two events above asked it. Events after the pass change nothing more, hence the single
    // reward box.
    for (int second = 0; second < 70; ++second)
        event();
    EXPECT_EQ(env.config().getString("shop_bonus_1_state"), "completed");
    EXPECT_EQ(env.checker()->getCustomBonuses().count("shop_bonus_1"), 0u);
    EXPECT_EQ(env.checker()->getRewardBoxCount(), 1u);
}

// Both bonuses name the same pack, yet each pays it once: 30 mana after the first event and 60
// after the second. Only one request goes out per event, so shop_bonus_5 waits for the second
// event.
TEST_F(CheckerTest, LikesPostOneRequestPerEventAndGrantTheirPackOnce)
{
    env.start();
    startBonuses({{"shop_bonus_4", kLike}, {"shop_bonus_5", kLike}});
    Commodity& mana = env.good("mana");
    const uint64_t before = mana.getAmount();
    event();
    ASSERT_EQ(fakeSocial().requests.size(), 1u);
    EXPECT_EQ(fakeSocial().requests[0], "check_like https://example.test/fb_page shop_bonus_4");
    EXPECT_EQ(env.config().getString("shop_bonus_4_state"), "completed");
    EXPECT_EQ(env.config().getUInt("shop_bonus_4_last_use"), static_cast<uint64_t>(now));
    EXPECT_EQ(env.pack("like_pack").stat, "facebook");
    EXPECT_EQ(mana.getAmount(), before + 30);
    event();
    EXPECT_EQ(fakeSocial().requests.size(), 2u);
    EXPECT_EQ(fakeSocial().requests[1], "check_like https://example.test/fb_page shop_bonus_5");
    // Completed bonuses have left the custom list, so further events find nobody to ask and both
    // counts stand still.
    for (int i = 0; i < 3; ++i)
        event();
    EXPECT_EQ(fakeSocial().requests.size(), 2u);
    EXPECT_EQ(mana.getAmount(), before + 60);
    EXPECT_TRUE(env.checker()->getCustomBonuses().empty());
}

TEST_F(CheckerTest, InvitationsShowOnceWhereAndWhenAllowed)
{
    // Presets must be added before env.start(). The first is the progress from which an invitation
    // may show, the second the step added to it after a showing.
    env.presets.push_back({"social_net_messagebox_game_progress_next_show", "1"});
    env.presets.push_back({"social_net_messagebox_game_progress_threshold", "6"});
    fakeSocial().connected = false;
    env.start();
    env.changeScreen("Groups"); // progress 0 is below 1
    EXPECT_EQ(env.checker()->getFacebookInvitation(), nullptr);
    // With the limit at 0 a progress of 0 is enough, so in the loop below only the screen name can
    // hold the invitation back.
    env.config().setUInt("social_net_messagebox_game_progress_next_show", 0);
    for (const char* screen : {"MainMenu", "RewardsPlatform"}) {
        env.changeScreen(screen);
        EXPECT_EQ(env.checker()->getFacebookInvitation(), nullptr) << screen;
    }
    env.changeScreen("Groups");
    ASSERT_NE(env.checker()->getFacebookInvitation(), nullptr);
    EXPECT_EQ(env.shownDialog(), env.checker()->getFacebookInvitation());
    // The showing moves the limit on by the threshold: progress 0 + 6 = 6.
    EXPECT_EQ(env.config().getUInt("social_net_messagebox_game_progress_next_show"), 6u);
    MessageBoxFacebookGreeting* first = env.checker()->getFacebookInvitation();
    // Lowering the limit again removes the progress condition, so an unchanged pointer shows that
    // no second invitation was made. The "Between" screen makes the return to "Groups" a real
    // change of screen.
    env.config().setUInt("social_net_messagebox_game_progress_next_show", 0);
    env.changeScreen("Between");
    env.changeScreen("Groups");
    EXPECT_EQ(env.checker()->getFacebookInvitation(), first);
    EXPECT_EQ(env.checker()->getGooglePlusInvitation(), nullptr); // no game network here
}

TEST_F(CheckerTest, ConnectingFacebookRewardsEachTimeUnlessHidden)
{
    env.start();
    Commodity& mana = env.good("mana");
    const uint64_t before = mana.getAmount();
    EventLog log({"event_stat_social_net_connected"});
    // One connection pays 20 mana, so two pay 40. Nothing marks the reward as used up.
    for (int i = 0; i < 2; ++i)
        sendNamedEvent("event_social_net_connection_success", EventValue(), EventValue("facebook"));
    EXPECT_EQ(mana.getAmount(), before + 40);
    EXPECT_EQ(log.lines, (std::vector<std::string>(2, "event_stat_social_net_connected - facebook")));
    env.config().setBool("social_net_config_hidden", true);
    sendNamedEvent("event_social_net_connection_success", EventValue(), EventValue("facebook"));
    EXPECT_EQ(mana.getAmount(), before + 40);
    // Hidden is switched back off first, so that the missing Facebook support of the device is the
    // only thing left to refuse the reward.
    env.config().setBool("social_net_config_hidden", false);
    env.device().facebook = false;
    sendNamedEvent("event_social_net_connection_success", EventValue(), EventValue("facebook"));
    EXPECT_EQ(mana.getAmount(), before + 40);
}

// The clock stays at kNow throughout, which lets the cases place the logout time to the second.
// The limit is strict: a logout exactly 604800 seconds ago pays nothing, one of 604801 seconds ago
// pays 7 mana. A logout time of 0 counts as never logged out and pays.
TEST_F(CheckerTest, GooglePlusInvitesAndRewardsOnlyAPlayerSignedOutForAWeek)
{
    SignInNetwork network;
    env.device().network = &network;
    env.presets.push_back({"social_net_messagebox_game_progress_next_show", "0"});
    env.start();
    env.changeScreen("Groups");
    EXPECT_NE(env.checker()->getGooglePlusInvitation(), nullptr);

    Commodity& mana = env.good("mana");
    const int64_t week = 604800;
    struct Case {
        const char* what;
        bool withNetwork;
        bool signedIn;
        int64_t logout;
        bool hidden;
        bool rewarded;
    };
    const Case cases[] = {
        {"never logged out", true, false, 0, false, true},
        {"signed in", true, true, 0, false, false},
        {"logged out a week ago to the second", true, false, BonusEnvironment::kNow - week, false, false},
        {"logged out a second longer ago", true, false, BonusEnvironment::kNow - week - 1, false, true},
        {"hidden", true, false, 0, true, false},
        {"no game network", false, false, 0, false, false},
    };
    // Each round sets the network, sign-in, logout time and hidden flag anew and measures mana
    // from its own start, so the order of the cases does not matter.
    for (const Case& c : cases) {
        env.device().network = c.withNetwork ? &network : nullptr;
        network.signedIn = c.signedIn;
        env.config().setInt("social_net_google_plus_logout_time", c.logout);
        env.config().setBool("social_net_config_hidden", c.hidden);
        const uint64_t before = mana.getAmount();
        sendNamedEvent("event_social_net_connection_success", EventValue(), EventValue("googleplus"));
        EXPECT_EQ(mana.getAmount(), before + (c.rewarded ? 7 : 0)) << c.what;
    }
    // The network is a local of this test while env belongs to the fixture and lives longer, so
    // the device must not keep the pointer.
    env.device().network = nullptr;
}
