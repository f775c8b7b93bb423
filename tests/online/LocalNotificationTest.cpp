// The reminder plan: the daytime window, the plan file, the texts with their
// placeholders, the hint and light notices and the once-per-departure rule.
#include "../bonus/BonusTestSupport.h"

#include "core/ConfigKeys.h"
#include "online/LocalNotificationManager.h"
#include "shop/CommodityHint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace bonustest;

namespace {

// A device that keeps the reminders it is asked for.
class ReminderDevice : public BonusDevice {
public:
    // With this answer true and the two overrides below, whatever the manager schedules ends up in
    // the reminders list.
    bool hasLocalNotifications() override { return true; }
    void scheduleLocalNotification(const std::string& text, const std::string& action, unsigned seconds) override
    {
        // Each reminder is flattened to text|action|seconds, so one string comparison checks all
        // three values, and the size of the list shows how many are pending.
        reminders.push_back(text + "|" + action + "|" + std::to_string(seconds));
    }
    void cancelLocalNotifications() override
    {
        reminders.clear();
        ++cancels;
    }
    int getGameType() override { return type; }
    std::vector<std::string> reminders;
    int cancels = 0;
    // Tests change this while the app runs: with 1 the hint notices are given, with 16 the light
    // notice takes their place.
    int type = 1;
};

// Pins the process to UTC for its lifetime, so that kMidnight is midnight and the hours expected
// by the tests hold on a machine in any zone.
class UtcZone {
public:
    UtcZone()
    {
        const char* old = std::getenv("TZ");
        // The value is copied before setenv runs, because the pointer from getenv may no longer be
        // valid once the environment changes.
        saved_ = old != nullptr ? old : "";
        // An unset TZ and an empty one are different states, so the destructor needs this flag to
        // know whether to restore or to remove the variable.
        had_ = old != nullptr;
        ::setenv("TZ", "UTC", 1);
        // The C library caches the zone; tzset makes it read TZ again.
        tzset();
    }
    ~UtcZone()
    {
        if (had_)
            ::setenv("TZ", saved_.c_str(), 1);
        else
            ::unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool had_ = false;
};

// 2023-11-14 00:00:00 UTC.
constexpr int64_t kMidnight = 1699920000;

} // namespace

TEST(ReminderPlan, FireTimesMoveIntoTheDaytimeWindow)
{
    UtcZone utc;
    const struct {
        uint64_t at;  // seconds after midnight
        uint64_t firesAt;
    } cases[] = {
        {9 * 3600 + 1800, 12 * 3600},
        {21 * 3600 + 59 * 60, 21 * 3600 + 59 * 60},
        {12 * 3600, 12 * 3600},
        {22 * 3600, 36 * 3600},
        {23 * 3600 + 59 * 60 + 59, 36 * 3600},
        {27 * 3600, 36 * 3600},
    };
    // Delays count from midnight here, so they read as clock times: 09:30 moves to 12:00, 21:59
    // stays, and 22:00 is already too late and moves to 36 h, noon of the next day. 27 h is 03:00
    // on the next day and moves to that same noon.
    for (const auto& c : cases)
        EXPECT_EQ(LocalNotificationManager::daytimeDelay(kMidnight, c.at), c.firesAt) << c.at;
    // From 10:00: a delay of 1 h fires at 12:00.
    EXPECT_EQ(LocalNotificationManager::daytimeDelay(kMidnight + 10 * 3600, 3600), 2u * 3600);
}

namespace {

class ReminderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = new ReminderDevice;
        Device::setInstance(device);
        // 08:00 lies before the daytime window, so a notice due soon after it has to be moved.
        env.setWallClock(kMidnight + 8 * 3600);
        env.writeTexts("<String name=\"Water\">Wa|ter</String><String name=\"Fire\">Fire</String>"
                       "<String name=\"Steam\">St|eam</String><String name=\"Salt\">Salt</String>"
                       "<String name=\"N_SUM_1\">{1} + {2} = {res}</String>"
                       "<String name=\"A_SUM_1\">Open</String><String name=\"N_KEY\">Plain</String>"
                       "<String name=\"NOTIFY_HINT_1_X\">Hint ready</String>"
                       "<String name=\"CONFIRM_NOTIFY_HINT_1_X\">Take it</String>"
                       "<String name=\"NOTIFY_PENTAGRAM_Y\">Light full</String>"
                       "<String name=\"CONFIRM_NOTIFY_PENTAGRAM_Y\">Play</String>"
                       "<String name=\"CONFIRM_NOTIFY_DEFAULT\">Default</String>");
        // Good and bad parts are mixed on purpose: an empty interval, one with a trailing letter,
        // an episode without a name and a notification without a text stand beside valid ones.
        env.dir().write("data/notifications.xml",
                        "<Notifications><Interval value=\"60\"/><Interval value=\"\"/><Interval value=\"1x\"/>"
                        "<Interval value=\"7200\"/><Episode name=\"\"><Notification text=\"A\" action=\"B\"/>"
                        "</Episode><Episode name=\"sum\"><Notification text=\"N_SUM_\" action=\"A_SUM_\"/>"
                        "<Notification text=\"\" action=\"X\"/></Episode>"
                        "<Episode name=\"Steam\" element=\"yes\"><Notification text=\"N_KEY\" action=\"A_NONE\"/>"
                        "</Episode></Notifications>");
        env.start();
        plan = env.app().getLocalNotificationManager();
        ASSERT_NE(plan, nullptr);
    }

    // Declared before the environment, so the zone is set before the environment is built and
    // restored only after it is gone.
    UtcZone utc;
    BonusEnvironment env;
    ReminderDevice* device = nullptr;
    LocalNotificationManager* plan = nullptr;
};

} // namespace

TEST_F(ReminderTest, ThePlanFileIsReadWithItsBadPartsSkipped)
{
    EXPECT_EQ(plan->getIntervals(), (std::vector<uint64_t>{60, 7200}));
    EXPECT_EQ(plan->getElementEntries(), (std::vector<std::string>{"Steam"}));
    ASSERT_EQ(plan->getEntries().count("sum"), 1u);
    // The episode lists two notifications; the one with the empty text is dropped and the other
    // stays.
    EXPECT_EQ(plan->getEntries().at("sum").size(), 1u);
    EXPECT_EQ(plan->getEntries().count(""), 0u);

    // A broken file leaves nothing.
    env.dir().write("data/broken.xml", "<Notifications><Interval value=\"60\"");
    // The interval of 60 is complete before the text breaks off, yet it must not survive: a file
    // that does not parse gives no partial plan.
    LocalNotificationManager broken;
    broken.load(env.app().getDataPath("data/broken.xml"));
    EXPECT_TRUE(broken.getIntervals().empty());
    EXPECT_TRUE(broken.getEntries().empty());
}

TEST_F(ReminderTest, TextsTakeTheLocalisedWordsWithoutBars)
{
    // The plan names N_SUM_ and A_SUM_, and the texts are found under those keys with a 1 added.
    // The first two words fill {1} and {2}; all later ones are joined with a comma into {res}.
    std::pair<std::string, std::string> texts = plan->composeText("sum", {"Water", "Fire", "Steam", "Salt"});
    EXPECT_EQ(texts.first, "Water + Fire = Steam, Salt");
    EXPECT_EQ(texts.second, "Open");
    // Placeholders without a word become empty, while the signs around them stay.
    texts = plan->composeText("sum", {"Water"});
    EXPECT_EQ(texts.first, "Water +  = ");
    // An action key without a text falls back to the default action.
    texts = plan->composeText("Steam", {});
    EXPECT_EQ(texts.first, "Plain");
    EXPECT_EQ(texts.second, "Default");
    EXPECT_EQ(plan->composeText("missing", {"Water"}), (std::pair<std::string, std::string>{}));
}

TEST_F(ReminderTest, HintNoticesOncePerDepartureAndCancelledOnReturn)
{
    auto* hint = dynamic_cast<CommodityHint*>(&env.good("hint1"));
    ASSERT_NE(hint, nullptr);
    // The recharge time is stored as absolute seconds in text form, here five minutes from now.
    env.config().setString(hint->getRechargeKey(), std::to_string(kMidnight + 8 * 3600 + 300));
    device->reminders.clear();
    env.app().lostFocus();
    // 08:05 moves to 12:00.
    EXPECT_EQ(device->reminders, (std::vector<std::string>{"Hint ready|Take it|" + std::to_string(4 * 3600)}));
    // A second departure without a return between them must not schedule the same notice again.
    env.app().lostFocus();
    EXPECT_EQ(device->reminders.size(), 1u);
    env.app().gotFocus();
    EXPECT_TRUE(device->reminders.empty());

    // The light edition gives the light notice instead of hint notices; the
    // option off gives nothing.
    device->type = 16;
    env.app().lostFocus();
    ASSERT_EQ(device->reminders.size(), 1u);
    // Only the start is compared, since the delay of this notice is not what is tested here.
    EXPECT_EQ(device->reminders[0].rfind("Light full|Play|", 0), 0u) << device->reminders[0];
    // The return empties the list and begins a new departure, so the empty list below comes from
    // the option and not from the once-per-departure rule.
    env.app().gotFocus();
    device->type = 1;
    env.config().setString(cfgkey::options_notifications, "0");
    env.app().lostFocus();
    EXPECT_TRUE(device->reminders.empty());
}
