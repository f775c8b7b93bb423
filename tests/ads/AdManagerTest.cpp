// The ad manager: inert until the first configuration update, the adapters it
// creates, the automatic ad rules, reaction interstitials and the tagged
// videos of reward-for-ad clicks.
#include "AdTestSupport.h"

#include "ads/AdPresenceRequest.h"
#include "ads/IOSAdvertiser.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "ui/Layout.h"

using namespace adtest;

namespace {

// The request lives on the stack and travels by pointer in the event's second value. The answer
// comes back in the request itself, so it can be read as soon as sendNamedEvent returns.
bool askPresence()
{
    AdPresenceRequest request;
    request.name = "hint1";
    sendNamedEvent(kEventAdPresenceRequest, EventValue(), EventValue(&request));
    return request.available;
}

// The layout dies when this returns, so a listener has to copy the name instead of keeping the
// pointer.
void showScreen(const std::string& name)
{
    Layout layout;
    layout.setLayoutName(name);
    sendNamedEvent(kEventLayoutDidChange, EventValue(), EventValue(&layout));
}

TEST(AdManagerTest, StaysInertUntilTheFirstConfigurationUpdate)
{
    AdEnvironment env;
    IOSAdvertisementManager& manager = env.manager();
    EventLog presses({kEventAdsButtonPress});

    EXPECT_FALSE(askPresence());
    EXPECT_FALSE(Device::isAdVideoReady());
    sendNamedEvent(kEventAdHintClicked, EventValue(), EventValue("hint1"));
    EXPECT_TRUE(presses.take().empty());
    EXPECT_TRUE(manager.getAdvertiserNames().empty());
    // A foreground return before initialisation is replayed at its end.
    manager.resume();

    // Still 0 after the early resume(): the time is stored by initialisation, which the update
    // below triggers. The environment's clock starts at 1700000000.
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_last_ad_show), 0u);
    sendNamedEvent(kEventConfigFileUpdate);
    EXPECT_TRUE(manager.isInitialised());
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_last_ad_show), 1700000000u);
    EXPECT_EQ(env.trace("ad"), (std::vector<std::string>{"adapter heyzap created", "adapter supersonic created",
                                                         "adapter nativex created"}));
    EXPECT_TRUE(askPresence());
    EXPECT_TRUE(Device::isAdVideoReady());
    ASSERT_NE(env.mediation, nullptr);
    EXPECT_EQ(env.mediation->fetches, 1);

    // A second update adds nothing and subscribes nothing twice.
    sendNamedEvent(kEventConfigFileUpdate);
    EXPECT_EQ(env.trace("ad").size(), 3u);
    sendNamedEvent(kEventAdHintClicked, EventValue(), EventValue("hint1"));
    EXPECT_EQ(presses.take(), (std::vector<std::string>{"event_ads_button_press hint1"}));
    EXPECT_EQ(env.mediation->shown, (std::vector<std::string>{"rewarded hint1"}));

    // Without a manager the device answers no video.
    env.dropManager();
    EXPECT_FALSE(Device::isAdVideoReady());
}

TEST(AdManagerTest, WithoutTheVideoNetworkAClickStillReportsThePress)
{
    AdEnvironment env;
    IOSAdvertisementManager& manager = env.manager();
    // No creator under the name: the network is absent.
    im::Factory::Creator heyzap = im::Factory::creatorSlot("heyzap");
    // The update is when the manager creates its adapters, so the slot has to be empty for that
    // event. The slots outlive the test, so the creator is put back directly afterwards for later
    // tests.
    im::Factory::creatorSlot("heyzap") = nullptr;
    sendNamedEvent(kEventConfigFileUpdate);
    im::Factory::creatorSlot("heyzap") = heyzap;
    EXPECT_EQ(manager.getAdvertiser("heyzap"), nullptr);
    EventLog presses({kEventAdsButtonPress});
    // Unknown and empty names are absent networks.
    manager.addAdvertiser("no_such_network");
    manager.addAdvertiser("");
    EXPECT_EQ(manager.getAdvertiser("no_such_network"), nullptr);
    // Starts as true to show that pendingReward() writes false for an unknown network instead of
    // leaving the variable alone.
    bool active = true;
    EXPECT_EQ(manager.pendingReward("no_such_network", active), 0);
    EXPECT_FALSE(active);
    EXPECT_FALSE(manager.isOfferWallAvailable("no_such_network"));
    EXPECT_FALSE(manager.handleLink("rate"));

    // The click carries no tag. The press is reported under the chest's fixed tag although no
    // heyzap adapter can show a video.
    sendNamedEvent(kEventAdChestClicked);
    EXPECT_EQ(presses.take(), (std::vector<std::string>{"event_ads_button_press chest_bonus_for_ad"}));
}

TEST(AdManagerTest, RangesParseLeniently)
{
    using Ranges = std::vector<std::pair<int64_t, int64_t>>;
    EXPECT_EQ(IOSAdvertisementManager::parseRanges("[[10, 29], [31, 1000]]"), (Ranges{{10, 29}, {31, 1000}}));
    // One entry survives: [1] has no second number, null is no number and 5 is no pair, while [2,
    // 4, 9] gives its first two numbers and drops the 9.
    EXPECT_EQ(IOSAdvertisementManager::parseRanges("[[1], [null, 3], 5, [2, 4, 9]]"), (Ranges{{2, 4}}));
    EXPECT_EQ(IOSAdvertisementManager::parseRanges("not json"), Ranges{});
    EXPECT_EQ(IOSAdvertisementManager::parseRanges("{\"a\": [1, 2]}"), Ranges{});
}

// Rules A (return to the game) and B (return from the reaction screen).
TEST(AdManagerTest, AutomaticAdRules)
{
    constexpr int64_t kNow = 1700000000;
    struct Case {
        const char* name;
        int gameType;
        int64_t opened;
        std::vector<std::pair<std::string, std::string>> settings;
        bool returnAd;
        bool reactionAd;
    };
    const std::pair<std::string, std::string> on{cfgkey::ad_enabled, "1"};
    // A last ad at second 1 puts the 600 s gap far behind, so a row's outcome rests on what it
    // varies.
    const std::pair<std::string, std::string> longAgo{cfgkey::social_net_last_ad_show, "1"};
    // Limits are tested from both sides. Rule A accepts 10 and 29 but not 9 or 30; rule B accepts
    // 16 and 28 but not 15 or 29. A purchase press blocks at 3599 s and no longer at 3600 s, the
    // last ad at 599 s and no longer at 600 s. The forced setting and the platform switch work
    // without ad_enabled, but forced does not open the paid game.
    const Case cases[] = {
        {"30 lies in no free range", Device::GAME_TYPE_FREE, 30, {on, longAgo}, false, false},
        {"10 is the first of a range", Device::GAME_TYPE_FREE, 10, {on, longAgo}, true, false},
        {"29 is the last of a range", Device::GAME_TYPE_FREE, 29, {on, longAgo}, true, false},
        {"16 and 28 bound rule B", Device::GAME_TYPE_F2P, 16, {on, longAgo}, true, true},
        {"28", Device::GAME_TYPE_FREE, 28, {on, longAgo}, true, true},
        {"15", Device::GAME_TYPE_FREE, 15, {on, longAgo}, true, false},
        {"forced but paid", Device::GAME_TYPE_PAID, 20, {on, longAgo, {cfgkey::ad_forced, "1"}}, false, false},
        {"platform switch, paid", Device::GAME_TYPE_PAID, 0, {{cfgkey::options_2816, "1"}}, true, false},
        {"forced skips the counts", Device::GAME_TYPE_FREE, 0, {{cfgkey::ad_forced, "1"}}, true, true},
        {"bought in the store", Device::GAME_TYPE_FREE, 20, {on, longAgo, {cfgkey::ad_inapp_bought, "1"}}, false,
         false},
        {"a purchase press 3599 s ago",
         Device::GAME_TYPE_FREE,
         20,
         {on, longAgo, {cfgkey::inapp_pressed, std::to_string(kNow - 3599)}},
         false,
         false},
        {"a purchase press 3600 s ago",
         Device::GAME_TYPE_FREE,
         20,
         {on, longAgo, {cfgkey::inapp_pressed, std::to_string(kNow - 3600)}},
         true,
         true},
        {"ads off", Device::GAME_TYPE_FREE, 20, {longAgo}, false, false},
        {"last ad 599 s ago", Device::GAME_TYPE_FREE, 20, {on, {cfgkey::social_net_last_ad_show, std::to_string(kNow - 599)}},
         false, false},
        {"last ad 600 s ago", Device::GAME_TYPE_FREE, 20, {on, {cfgkey::social_net_last_ad_show, std::to_string(kNow - 600)}},
         true, true},
        {"last ad in the future", Device::GAME_TYPE_FREE, 20,
         {on, {cfgkey::social_net_last_ad_show, std::to_string(kNow + 5000)}}, false, false},
        {"below every range", Device::GAME_TYPE_FREE, 9, {on, longAgo}, false, false},
    };
    for (const Case& c : cases) {
        // A fresh environment for each row keeps settings from carrying over. The rules are asked
        // without sending a configuration update, because initialisation can store the current
        // time as the last ad and so replace the row's own value.
        AdEnvironment env(c.gameType);
        env.opened = c.opened;
        for (const auto& setting : c.settings)
            env.config().setString(setting.first, setting.second);
        IOSAdvertisementManager& manager = env.manager();
        EXPECT_EQ(manager.allowsReturnAd(), c.returnAd) << c.name;
        EXPECT_EQ(manager.allowsReactionReturnAd(), c.reactionAd) << c.name;
    }
}

TEST(AdManagerTest, ReturnAdsShowAnUntaggedVideoAndStoreTheTime)
{
    AdEnvironment env;
    env.config().setBool(cfgkey::ad_enabled, true);
    IOSAdvertisementManager& manager = env.manager();
    sendNamedEvent(kEventConfigFileUpdate);
    // Initialisation has just stored the current time as the last ad, which would hold ads back
    // for 600 s; second 1 lifts that.
    env.config().setUInt(cfgkey::social_net_last_ad_show, 1);
    EventLog presses({kEventAdsButtonPress});

    // The play menu after the main menu, or as the first screen: nothing.
    showScreen("PlayMenu");
    showScreen("MainMenu");
    showScreen("PlayMenuPortrait");
    EXPECT_TRUE(env.mediation->shown.empty());
    // After another screen it shows, and holds the next one back.
    showScreen("Groups");
    showScreen("PlayMenu");
    EXPECT_EQ(env.mediation->shown, (std::vector<std::string>{"rewarded "}));
    EXPECT_EQ(presses.take(), (std::vector<std::string>{"event_ads_button_press "}));
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_last_ad_show), 1700000000u);
    // No time has passed since the video, so this return shows nothing. Exactly 600 s later, at
    // 1700000600, the gap is met and the second video shows.
    sendNamedEvent(kEventApplicationReturn);
    EXPECT_EQ(env.mediation->shown.size(), 1u);
    env.services().now += 600;
    sendNamedEvent(kEventApplicationReturn);
    EXPECT_EQ(env.mediation->shown.size(), 2u);
    // "event_last_ad_show" stores the time as well.
    env.services().now += 5000;
    sendNamedEvent(kEventLastAdShow);
    EXPECT_EQ(env.config().getUInt(cfgkey::social_net_last_ad_show), 1700005600u);
    // A screen event without a screen forgets the current one.
    sendNamedEvent(kEventLayoutDidChange);
    // Moves past the 600 s gap again, so the missing video is due to the forgotten screen:
    // PlayMenu now counts as the first one.
    env.services().now += 5000;
    showScreen("PlayMenu");
    EXPECT_EQ(env.mediation->shown.size(), 2u);
    (void)manager;
}

TEST(AdManagerTest, ReactionInterstitials)
{
    AdEnvironment env;
    IOSAdvertisementManager& manager = env.manager();
    sendNamedEvent(kEventConfigFileUpdate);

    // While ads are off nothing counts.
    sendNamedEvent(kEventElementReaction);
    // If this reaction counted, the failure below would be the eleventh reaction instead of the
    // tenth.
    EXPECT_EQ(manager.getReactionCount(), 0u);
    env.config().setBool(cfgkey::ad_enabled, true);
    // Nine successes never show one by themselves; a failure is counted first.
    for (int i = 0; i < 9; ++i)
        sendNamedEvent(kEventElementReaction);
    EXPECT_TRUE(env.mediation->shown.empty());
    sendNamedEvent(kEventElementReactionFailed);
    EXPECT_EQ(env.mediation->shown, (std::vector<std::string>{"interstitial"}));
    EXPECT_EQ(manager.getReactionCount(), 0u);

    // None available: the count keeps growing; a "Groups" screen tries again.
    env.mediation->interstitial = false;
    // The count is reset by a shown interstitial, not by reaching ten: twelve failures with none
    // available leave it at 12, so the screen change below finds one still due.
    for (int i = 0; i < 12; ++i)
        sendNamedEvent(kEventElementReactionFailed);
    EXPECT_EQ(manager.getReactionCount(), 12u);
    env.mediation->interstitial = true;
    showScreen("GroupsPortrait");
    EXPECT_EQ(env.mediation->shown.size(), 2u);
    EXPECT_EQ(manager.getReactionCount(), 0u);

    // Never for the paid game.
    env.device().gameType = Device::GAME_TYPE_PAID;
    // Ten reactions were enough above, so the unchanged number of shown ads comes from the game
    // type. That was changed after initialisation, so the manager has to look it up anew for these
    // events.
    for (int i = 0; i < 10; ++i)
        sendNamedEvent(kEventElementReactionFailed);
    EXPECT_EQ(env.mediation->shown.size(), 2u);
}

// An adapter that counts the manager's calls.
class CountingAdvertiser : public IOSAdvertiser {
public:
    // The manager creates the adapter through the factory and the test holds no instance, so calls
    // go into a static list. It outlives the test, which therefore clears it before use.
    static std::vector<std::string>& calls()
    {
        static std::vector<std::string> list;
        return list;
    }
    void start() override { calls().push_back("start"); }
    void restart() override { calls().push_back("restart"); }
    void fetch() override { calls().push_back("fetch"); }
    void setVideoSource(bool flag) override { calls().push_back(flag ? "video" : "no video"); }
    void showDebug() override { calls().push_back("debug"); }
};

TEST(AdManagerTest, AdaptersStartOnceAndRestartOnEveryReturn)
{
    AdEnvironment env;
    IM_FACTORY_REGISTER("counting_network", CountingAdvertiser);
    CountingAdvertiser::calls().clear();
    IOSAdvertisementManager& manager = env.manager();
    manager.addAdvertiser("counting_network");
    EXPECT_TRUE(CountingAdvertiser::calls().empty());
    manager.resume();
    sendNamedEvent(kEventConfigFileUpdate);
    manager.addAdvertiser("counting_network");
    manager.addAdvertiser("counting_network", true);
    manager.resume();
    sendNamedEvent(kEventAdShowDebug);
    // Three addAdvertiser calls lead to one start. The call with true finds the adapter running,
    // switches its video source and fetches again. The resume() before the update leaves no
    // restart here; the one after it gives the single restart.
    EXPECT_EQ(CountingAdvertiser::calls(),
              (std::vector<std::string>{"start", "no video", "fetch", "video", "fetch", "restart", "debug"}));
}

} // namespace
