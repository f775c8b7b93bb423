// Push messages: the normaliser, the manager's queue and its record of
// processed numbers, the news and bonus handlers, the push switch and the
// token report.
#include "../bonus/BonusTestSupport.h"

#include "bonus/ShopBonusMessageBox.h"
#include "core/BalanceAmount.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "online/RemoteNotification.h"
#include "online/RemoteNotificationManager.h"
#include "online/RemoteNotificationPayload.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

using namespace bonustest;

namespace {

// A device with push messages whose switch the tests read.
class PushDevice : public BonusDevice {
public:
    bool hasRemoteNotifications() override { return true; }
    bool areRemoteNotificationsEnabled() override { return enabled; }
    void setRemoteNotificationsEnabled(bool on) override
    {
        enabled = on;
        // Counts calls, not changes, so a call that sets the value already held still shows up.
        // That lets the tests tell "left alone" from "set to the same state".
        ++switches;
    }
    bool enabled = true;
    int switches = 0;
};

// Builds a payload whose brackets nest exactly `depth` levels. The root, "zemble" and "p" objects
// are the first three, and the arrays add the rest: nested(16) writes 13 opening and 13 closing
// brackets. The depth must be at least 4, since at 3 "deep" would have no value and the text would
// not be valid JSON.
std::string nested(int depth)
{
    std::string text = "{\"aps\":{\"alert\":\"x\"},\"zemble\":{\"id\":\"n\",\"p\":{\"m\":\"\",\"deep\":";
    for (int i = 0; i < depth - 3; ++i)
        text += "[";
    for (int i = 0; i < depth - 3; ++i)
        text += "]";
    return text + "}}}";
}

} // namespace

// Covers short and long spellings of the same payload: "p" or "params", and "m" or "message". An
// empty message is filled under the key it already has, while an absent one is added as "message".
// Ids are case-sensitive, which is why "N" is not treated as news.
TEST(RemotePayload, TheAlertFillsAnEmptyMessageOfNewsAndBonus)
{
    const struct {
        const char* payload;
        const char* expected;  // null: returned unchanged
    } cases[] = {
        {R"({"aps":{"alert":"Hi"},"zemble":{"id":"b","p":{"message":""}}})",
         R"({"aps":{"alert":"Hi"},"zemble":{"id":"b","p":{"message":"Hi"}}})"},
        {R"({"aps":{"alert":"Hi"},"zemble":{"id":"bonus","params":{"items":[]}}})",
         R"({"aps":{"alert":"Hi"},"zemble":{"id":"bonus","params":{"items":[],"message":"Hi"}}})"},
        {R"({"aps":{"alert":"Hi"},"zemble":{"id":"n","p":{"m":""}}})",
         R"({"aps":{"alert":"Hi"},"zemble":{"id":"n","p":{"m":"Hi"}}})"},
        {R"({"aps":{"alert":"Hi"},"zemble":{"id":"news","p":{"b":"OK"}}})",
         R"({"aps":{"alert":"Hi"},"zemble":{"id":"news","p":{"b":"OK","message":"Hi"}}})"},
        {R"({"aps":{"alert":"Hi"},"zemble":{"id":"n","p":{"m":"Keep"}}})",
         R"({"aps":{"alert":"Hi"},"zemble":{"id":"n","p":{"m":"Keep"}}})"},
        // Another kind gets nothing, but comes back on one line.
        {R"({ "aps" : {"alert":"Hi"}, "zemble":{"id":"N","p":{"m":""}}})",
         R"({"aps":{"alert":"Hi"},"zemble":{"id":"N","p":{"m":""}}})"},
        {"not json", nullptr},
        {R"({"aps":{},"zemble":{"id":"n","p":{"m":""}}})", nullptr},
        {R"({"aps":{"alert":{"body":"Hi"}},"zemble":{"id":"n","p":{"m":""}}})", nullptr},
        {R"({"aps":{"alert":"Hi"},"zemble":{"id":"n"}})", nullptr},
        {R"({"aps":{"alert":"Hi"},"zemble":{"p":{"m":""}}})", nullptr},
    };
    for (const auto& c : cases) {
        const std::string out = normalizeRemoteNotificationPayload(c.payload);
        if (c.expected == nullptr) {
            // The comparison is with the raw text, spacing included, because a payload that cannot
            // be filled must come back byte for byte.
            EXPECT_EQ(out, c.payload);
            continue;
        }
        // Compare without the writer's spacing.
        std::string compact;
        // Spaces inside strings must survive the compaction, so each quote flips this flag. This
        // works because the table holds no escaped quotes; a case with one would need a real
        // scanner here.
        bool inString = false;
        for (char ch : out) {
            if (ch == '"')
                inString = !inString;
            if (inString || (ch != ' ' && ch != '\n' && ch != '\t'))
                compact += ch;
        }
        EXPECT_EQ(compact, c.expected) << c.payload;
        // Checked on the raw output, since the compaction above would have hidden a line break
        // outside a string.
        EXPECT_EQ(out.find('\n'), std::string::npos);
    }
}

TEST(RemotePayload, OversizedOrTooDeepPayloadsAreDropped)
{
    // Sixteen levels is the deepest payload accepted. The next line shows that one level more
    // yields an empty string, not the unchanged text that other unusable input gives.
    EXPECT_FALSE(normalizeRemoteNotificationPayload(nested(16)).empty());
    EXPECT_EQ(normalizeRemoteNotificationPayload(nested(17)), "");
    // Valid JSON and only two levels deep, so its size of just over 5120 bytes is the one reason
    // left to drop it.
    std::string big = R"({"aps":{"alert":"x"},"zemble":{"id":"r","p":")" + std::string(5 * 1024, 'a') + "\"}}";
    EXPECT_EQ(normalizeRemoteNotificationPayload(big), "");
    // Brackets inside strings do not count.
    std::string quoted = R"({"aps":{"alert":"[[[[[[[[[[[[[[[[[[[["},"zemble":{"id":"r"}})";
    EXPECT_EQ(normalizeRemoteNotificationPayload(quoted), quoted);
}

namespace {

class PushTest : public ::testing::Test {
protected:
    // The device has to be installed and the texts and layouts written before env.start(), so that
    // the application comes up with them in place.
    void SetUp() override
    {
        device = new PushDevice;
        Device::setInstance(device);
        // "Close" and "Cancel" are the button captions the news test expects. NEWS_A is there to
        // be found through the prefix "NEWS_".
        env.writeTexts("<String name=\"DISMISS\">Close</String><String name=\"MESSAGEBOX_CANCEL\">Cancel</String>"
                       "<String name=\"NEWS_A\">News text</String>");
        // Both dialogs get the same three button names, because env.click() addresses a button by
        // name.
        const std::string buttons = "<Button name=\"left\"/><Button name=\"right\"/><Button name=\"middle\"/>";
        env.writeLayout(JMessageBox::kDefaultLayoutFile, "<Dialog name=\"m\">" + buttons + "</Dialog>");
        env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, "<Dialog name=\"b\">" + buttons + "</Dialog>");
        env.start();
        manager = env.app().getRemoteNotificationManager();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests may use
        // the manager without checking it again.
        ASSERT_NE(manager, nullptr);
    }
    // Null means either that no dialog is up or that the one shown is of another type, so tests
    // for "nothing shown" ask env.shownDialog() directly.
    JMessageBox* box() { return dynamic_cast<JMessageBox*>(env.shownDialog()); }
    std::string processed() { return env.config().getString(cfgkey::processed_remote_notifications); }
    // Runs a few frames after queueing, so that a message free to start has done so and its dialog
    // is up before the caller checks anything.
    void receive(const std::string& id, uint64_t number, const std::string& params)
    {
        manager->addReceivedNotification(id, number, params);
        env.frames(5);
    }

    BonusEnvironment env;
    PushDevice* device = nullptr;
    RemoteNotificationManager* manager = nullptr;
};

} // namespace

TEST_F(PushTest, MessagesRunOneAtATimeAndEachNumberOnce)
{
    EXPECT_TRUE(manager->addLaunchNotification("n", 12, R"({"m":"first"})"));
    EXPECT_TRUE(manager->addLaunchNotification("n", 3, R"({"m":"second"})"));
    // An id with no handler is refused at the door: it is neither queued nor recorded, so the
    // count below stays at two.
    EXPECT_FALSE(manager->addLaunchNotification("unknown", 5, ""));
    EXPECT_EQ(manager->getPendingCount(), 2u);
    EXPECT_EQ(processed(), "");

    env.changeScreen("Groups");
    env.frames(5);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTexts().at(JMessageBox::kTextMessage), "first");
    // The number is recorded when the message starts, not when its box is closed, as the box is
    // still up here.
    EXPECT_EQ(processed(), "12");
    // The second waits for the first to finish, and for a screen change.
    env.changeScreen("MainMenu");
    // The running message is no longer counted as pending, so the one left is the second.
    EXPECT_EQ(manager->getPendingCount(), 1u);
    env.click(box(), "middle");
    env.frames(10);
    EXPECT_EQ(env.shownDialog(), nullptr);
    env.changeScreen("Groups");
    env.frames(5);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTexts().at(JMessageBox::kTextMessage), "second");
    env.click(box(), "middle");
    env.frames(10);

    // Received over a settled screen: runs at once; a known number never again.
    receive("r", 7, "");
    // Numbers are kept in numeric order, not in order of arrival, which was 12, 3, 7. Sorting them
    // as text would have put 12 first.
    EXPECT_EQ(processed(), "3,7,12");
    receive("r", 7, "");
    receive("n", 12, R"({"m":"again"})");
    env.changeScreen("MainMenu");
    EXPECT_EQ(env.shownDialog(), nullptr);
    EXPECT_EQ(manager->getPendingCount(), 0u);
    EXPECT_EQ(processed(), "3,7,12");

    // A message without a number counts as 0: the second such one is dropped.
    env.config().setString(cfgkey::processed_remote_notifications, "x,12,\"7\"");
    // Processing this message rewrites the stored list: "x" is discarded, the quoted 7 is read as
    // a number, and 0 is added, which gives "0,7,12". The 3 recorded earlier is gone, so the
    // stored text counts, not a copy in memory.
    receive("r", 0, "");
    receive("r", 0, "");
    EXPECT_EQ(processed(), "0,7,12");
    EXPECT_EQ(manager->getPendingCount(), 0u);
}

// Set-up may show the first screen before the platform hands over the
// payload the game was launched with: its message then shows over that
// screen at once instead of waiting for a screen change.
TEST_F(PushTest, ALaunchMessageHandedOverAfterTheFirstScreenShowsOverIt)
{
    // Guards the premise of the test: a screen is already up before the launch payload arrives.
    ASSERT_EQ(env.app().getCurrentLayout()->getLayoutName(), "MainMenu");
    env.app().handleLaunchNotification(R"({"zemble":{"id":"n","number":9,"params":{"m":"Launched"}}})");
    env.frames(5);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTexts().at(JMessageBox::kTextMessage), "Launched");
    EXPECT_EQ(manager->getPendingCount(), 0u);
    EXPECT_EQ(processed(), "9");
    EXPECT_EQ(env.app().getCurrentLayout()->getLayoutName(), "MainMenu");
}

TEST_F(PushTest, NewsRunsItsCommandOnlyFromTheActionButton)
{
    // The keys are the message, the action button's caption, the command word and the command's
    // parameters.
    const std::string news = R"({"m":"Hi","b":"OK","a":"layout","p":["Groups"]})";
    receive("n", 1, news);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTexts().at(JMessageBox::kTextMessage), "Hi");
    EXPECT_EQ(box()->getTexts().at(JMessageBox::kTextLeft), "OK");
    EXPECT_EQ(box()->getTexts().at(JMessageBox::kTextRight), "Cancel");
    env.click(box(), "right");
    env.frames(20);
    EXPECT_EQ(env.app().getCurrentLayout()->getLayoutName(), "MainMenu");

    receive("n", 2, news);
    ASSERT_NE(box(), nullptr);
    env.click(box(), "left");
    env.frames(20);
    EXPECT_EQ(env.app().getCurrentLayout()->getLayoutName(), "Groups");

    // Without a button, or an action: one close button; a prefix finds its key.
    for (const std::string& params : {std::string(R"({"m":"NEWS_","a":"layout","p":"Groups"})"),
                                      std::string(R"({"message":"NEWS_","b":"OK"})")}) {
        env.changeScreen("MainMenu");
        // The text length serves as a number not used before: 39 for the first case and 28 for the
        // second. Repeating a number would get the message dropped and no box shown.
        receive("news", params.size(), params);
        ASSERT_NE(box(), nullptr) << params;
        EXPECT_EQ(box()->getButtonMode(), JMessageBox::kButtonsMiddle) << params;
        EXPECT_EQ(box()->getTexts().at(JMessageBox::kTextMiddle), "Close") << params;
        EXPECT_EQ(box()->getTexts().at(JMessageBox::kTextMessage), "News text") << params;
        env.click(box(), "middle");
        env.frames(20);
        // The first case names Groups as its target, so still being on MainMenu proves that the
        // close button did not run the command.
        EXPECT_EQ(env.app().getCurrentLayout()->getLayoutName(), "MainMenu") << params;
    }
    // No message: nothing shown, finished at once.
    receive("n", 40, R"({"b":"OK"})");
    EXPECT_EQ(env.shownDialog(), nullptr);
    // A finished handler stays current until another message replaces it, so the pointer is still
    // valid here.
    ASSERT_NE(manager->getCurrent(), nullptr);
    EXPECT_TRUE(manager->getCurrent()->isFinished());
}

TEST_F(PushTest, ABonusIsCreditedOnceAndItsBoxOutlivesTheHandler)
{
    const int64_t before = env.good("mana").getAmount();
    const std::string bonus = R"({"stat":"x","items":[{"name":"mana","amount":15}],"m":"Gift"})";
    receive("b", 9, bonus);
    auto* shown = dynamic_cast<ShopBonusMessageBox*>(env.shownDialog());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->bonusPack, nullptr);
    // The label sent in the payload, "x", is replaced by a fixed one; the last part of this test
    // shows that an absent label stays empty.
    EXPECT_EQ(shown->bonusPack->stat, "remote_notification_bonus");
    // The credit is given while the box is still up, so it does not depend on the player closing
    // it.
    EXPECT_EQ(env.good("mana").getAmount(), before + 15);
    receive("b", 9, bonus);
    EXPECT_EQ(env.good("mana").getAmount(), before + 15);

    // The next message deletes the finished handler while its box is still up;
    // closing the box then reaches no deleted delegate.
    receive("r", 10, "");
    EXPECT_EQ(processed(), "9,10");
    env.click(shown, "middle");
    env.frames(20);
    EXPECT_EQ(env.good("mana").getAmount(), before + 15);

    // A pack without a statistics label records none.
    receive("b", 11, R"({"items":[{"name":"mana","amount":1}]})");
    shown = dynamic_cast<ShopBonusMessageBox*>(env.shownDialog());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->bonusPack, nullptr);
    EXPECT_EQ(shown->bonusPack->stat, "");
}

// A gift is refused whole when one of its amounts is not a credit: no item of
// it is granted or taken, no box comes up, and the message counts as run.
TEST_F(PushTest, AGiftWithAnAmountThatIsNoCreditIsRefusedWhole)
{
    const int64_t before = env.good("mana").getAmount();
    const std::string hint = R"({"name":"hint1","amount":3})";
    // The first value is 2^32 + 100, which would pass as 100 if cut to 32 bits, and 2147483648 is
    // one above the largest amount accepted. The others are negative, zero, fractional, a string
    // and null.
    const char* const amounts[] = {"4294967396", "-500", "0", "2147483648", "1.5", "\"100\"", "null"};
    uint64_t number = 30;
    for (const char* amount : amounts) {
        const uint64_t hints = env.good("hint1").getAmount();
        // The valid hint comes before the bad item, so code that granted items one by one would
        // already have given it away before reaching the refusal.
        receive("b", ++number, R"({"items":[)" + hint + R"(,{"name":"mana","amount":)" + amount + "}]}");
        EXPECT_EQ(env.shownDialog(), nullptr) << amount;
        EXPECT_EQ(env.good("mana").getAmount(), before) << amount;
        EXPECT_EQ(env.good("hint1").getAmount(), hints) << amount;
    }
    EXPECT_EQ(processed(), "31,32,33,34,35,36,37");
    // 2147483647 is the largest amount a gift may carry. The mana balance then ends exactly at
    // kBalanceLimit.
    receive("b", 40, R"({"items":[)" + hint + R"(,{"name":"mana","amount":2147483647}]})");
    EXPECT_NE(env.shownDialog(), nullptr);
    EXPECT_EQ(env.good("mana").getAmount(), kBalanceLimit);
}

TEST_F(PushTest, TheSwitchAppliesUnlessRefusedAndTokensSetTheState)
{
    EventLog replies({"OPTIONS_UPDATE_CONTROLS"});
    // Counting starts here, so whatever start-up did to the switch does not matter.
    device->switches = 0;
    // "No" changes nothing and sends nothing.
    env.app().handleCommand("setup_remote_notifications", {"off", "OPTIONS_UPDATE_CONTROLS"});
    env.frames(10);
    ASSERT_NE(box(), nullptr);
    env.click(box(), "right");
    env.frames(20);
    EXPECT_EQ(device->switches, 0);
    EXPECT_TRUE(replies.lines.empty());

    // Yes switches off; the back key switches on again.
    env.app().handleCommand("setup_remote_notifications", {"off", "OPTIONS_UPDATE_CONTROLS"});
    env.frames(10);
    env.click(box(), "left");
    env.frames(20);
    EXPECT_FALSE(device->enabled);
    EXPECT_EQ(env.config().getString(cfgkey::config_remote_notification_state), "0");
    EXPECT_EQ(manager->getState(), RemoteNotificationManager::kStateOff);
    env.app().handleCommand("setup_remote_notifications", {"on", "OPTIONS_UPDATE_CONTROLS"});
    env.frames(10);
    ASSERT_NE(box(), nullptr);
    box()->onBack();
    env.frames(20);
    EXPECT_TRUE(device->enabled);
    EXPECT_EQ(env.config().getString(cfgkey::config_remote_notification_state), "1");
    EXPECT_EQ(manager->getState(), RemoteNotificationManager::kStateWaiting);
    // One reply for switching off and one for switching on; the refused question added none.
    EXPECT_EQ(replies.lines.size(), 2u);

    env.config().setString(cfgkey::social_net_PushToken, "abc123");
    // The manager looks at the stored token, so it must be set before the event is sent. With an
    // empty token the same "on" event below leads to the off state.
    sendNamedEvent(kEventRemoteNotificationTokenChanged, EventValue(), EventValue("on"));
    EXPECT_EQ(manager->getState(), RemoteNotificationManager::kStateOn);
    env.config().setString(cfgkey::social_net_PushToken, "");
    sendNamedEvent(kEventRemoteNotificationTokenChanged, EventValue(), EventValue("on"));
    EXPECT_EQ(manager->getState(), RemoteNotificationManager::kStateOff);
}

TEST(PushStart, TheDeviceFollowsThePlayersChoice)
{
    // With no stored choice the device's own state is adopted and the switch is not touched. With
    // one, the device is switched once if it disagrees: choice "1" on a disabled device gives
    // state 1 and one switch, while on an enabled device it gives state 2 and none.
    const struct {
        const char* choice;
        bool enabled;
        int state;
        int switches;
    } cases[] = {{"", true, 2, 0}, {"", false, 0, 0}, {"1", false, 1, 1}, {"0", true, 0, 1}, {"1", true, 2, 0}};
    for (const auto& c : cases) {
        BonusEnvironment env;
        auto* device = new PushDevice;
        device->enabled = c.enabled;
        Device::setInstance(device);
        env.loadGoods();
        // An empty choice leaves the key unset, which stands for a player who was never asked.
        if (*c.choice != '\0')
            env.config().setString(cfgkey::config_remote_notification_state, c.choice);
        // The constructor does all the work under test, so the device state and the stored choice
        // must be in place before this line.
        RemoteNotificationManager manager;
        EXPECT_EQ(manager.getState(), c.state) << c.choice << c.enabled;
        EXPECT_EQ(device->switches, c.switches) << c.choice << c.enabled;
        // The key ends up set either way: a choice the player made is kept, and a missing one is
        // filled from the device's state.
        EXPECT_EQ(env.config().getBool(cfgkey::config_remote_notification_state),
                  *c.choice != '\0' ? c.choice[0] == '1' : c.enabled);
    }
}
