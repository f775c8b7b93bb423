// The light box in the light edition (power 30, increment 10, maximum 100):
// its texts, the purchases for mana, the way to the bank, the video buttons
// and the presence polling, and the light a watched video adds.
#include "BonusTestSupport.h"

#include "ads/IOSAdvertisementManager.h"
#include "bonus/AdGlowListener.h"
#include "bonus/MessageBoxPentagram.h"
#include "bonus/ShopBonusMessageBox.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "model/GameFlow.h"
#include "ui/Label.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace bonustest;

namespace {

// The text inside is named after the button with "_text" added, so the price on button_2 is read
// as "button_2_text". The "_desc" labels lie outside the buttons.
std::string button(const std::string& name)
{
    return "<Button name=\"" + name + "\" width=\"40\" height=\"40\"><Text name=\"" + name + "_text\"/></Button>";
}

const std::string kLightLayout = "<Dialog name=\"light\" width=\"500\" height=\"400\"><Text name=\"title\"/>"
                                 "<Text name=\"time\"/>" +
                                 button("button_1") + "<Text name=\"button_1_desc\"/>" + button("button_bottom") +
                                 "<Text name=\"button_bottom_desc\"/>" + button("button_2") +
                                 "<Text name=\"button_2_desc\"/>" + button("button_3") + button("button_4") +
                                 button("close") + "</Dialog>";

// The list of every "event_messagebox_pentagram_open", joined by ",".
class OpenLog : public EventListener {
public:
    // Subscribes as soon as the fixture is built, before SetUp() runs, so no opening is missed.
    // The entries stay in order, and the last one is the latest action.
    OpenLog() { subscribe(kEventMessageboxPentagramOpen); }
    bool onEvent(const Event& event) override
    {
        lists.push_back(event.data.toString());
        return false;
    }
    std::vector<std::string> lists;
};

class LightBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.device().gameType = 16;
        // The price of light3 is not a number but the name of a config key. The presets set that
        // key to 500, and one test empties it.
        env.writeGoods(kGoods + "<Commodity name=\"light3\" price=\"price_light3\" icon=\"icons/mana.png\"/>" + kPacks);
        env.writeLayout(MessageBoxPentagram::kLayoutFile, kLightLayout);
        env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, "<Dialog name=\"b\"><Button name=\"middle\"/></Dialog>");
        env.writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\"/>"
                                       "<Layout name=\"ShopMoney\" xml=\"m.xml\"/></Layouts>");
        // The power is kept in raw units and shown in steps of the increment: 30 raw is 3 lights
        // and the maximum of 100 raw is 10.
        env.presets = {{cfgkey::initgame_params_light_power, "30"},
                       {cfgkey::initgame_params_light_type, "1"},
                       {cfgkey::lightpower_inc_by_regular_new, "10"},
                       {cfgkey::lightpower_max_power, "100"},
                       {"price_light3", "500"}};
        // The ad networks as the program makes them, initialised as after the
        // first configuration request; the house video is ready.
        setenv("ZEMBLE_ORIN_REWARDED_VIDEO", "ok", 1);
        // The variable above must be set first, because the manager is told to initialise right
        // here, before the program starts. install() gets a bare pointer and the fixture keeps the
        // ownership.
        ads = std::make_unique<IOSAdvertisementManager>();
        IOSAdvertisementManager::install(ads.get());
        ads->onEvent(Event(kEventConfigFileUpdate));
        env.start();
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so without this the manager would outlive env,
        // which is declared after it. The environment variable belongs to the whole process and
        // would reach other tests.
        ads.reset();
        unsetenv("ZEMBLE_ORIN_REWARDED_VIDEO");
    }

    std::unique_ptr<IOSAdvertisementManager> ads;

    // Gives null when no box or another kind of box is shown, so callers check the result before
    // using it. The two frames let the box appear.
    MessageBoxPentagram* openBox()
    {
        EXPECT_TRUE(env.app().handleCommand("msg_box", {"no_enough_light"}));
        env.frames(2);
        return dynamic_cast<MessageBoxPentagram*>(env.shownDialog());
    }
    uint64_t power() { return env.app().getGameFlow()->getLightPowerRaw(); }
    void setMana(uint64_t amount)
    {
        Commodity& mana = env.good("mana");
        // Emptied first, so that the good ends at exactly the given amount whatever it held
        // before.
        mana.consume(mana.getAmount());
        mana.add(amount, false);
    }
    std::string label(Widget* box, const std::string& name)
    {
        auto* found = box->findChildAs<Label>(name, true);
        // A missing label gives "?", so it cannot be taken for a label that is there but empty.
        return found != nullptr ? found->getText() : "?";
    }
    void glowReturn(const std::string& data) { sendNamedEvent(kEventAdGlowReturn, EventValue(), EventValue(data)); }

    BonusEnvironment env;
    OpenLog opens;
};

TEST_F(LightBoxTest, ShowsTheLightAndThePrices)
{
    MessageBoxPentagram* box = openBox();
    ASSERT_NE(box, nullptr);
    // 30 / 10 = 3 lights of 100 / 10 = 10.
    EXPECT_EQ(label(box, "title"), "3/10");
    EXPECT_EQ(label(box, "button_2_text"), "200");
    EXPECT_EQ(label(box, "button_2_desc"), "+4");
    EXPECT_EQ(label(box, "button_1_desc"), "+1");
    EXPECT_EQ(label(box, "button_3_text"), "500");
    EXPECT_EQ(opens.lists, (std::vector<std::string>{"open"}));
    EXPECT_TRUE(box->isAdAvailable());
    // The way out is hidden while a video is ready and none has been started.
    EXPECT_FALSE(box->findChild("close", true)->isVisible());
}

TEST_F(LightBoxTest, ManaBuysLightOrLeadsToTheBank)
{
    // Exactly the price, so this also shows that having just enough is enough.
    setMana(200);
    MessageBoxPentagram* box = openBox();
    ASSERT_NE(box, nullptr);
    env.click(box, "button_2");
    EXPECT_EQ(env.good("mana").getAmount(), 0u);
    // The button's "+4" is 4 lights of 10 raw units: 30 + 40 = 70.
    EXPECT_EQ(power(), 70u);
    env.frames(30);
    EXPECT_EQ(env.shownDialog(), nullptr);

    // One short of the price. The click must take nothing and add nothing, so the light stays at
    // the 70 of the first purchase.
    setMana(199);
    box = openBox();
    ASSERT_NE(box, nullptr);
    env.click(box, "button_2");
    env.frames(30);
    EXPECT_EQ(env.good("mana").getAmount(), 199u);
    EXPECT_EQ(power(), 70u);
    EXPECT_EQ(env.shownDialog(), nullptr);
    ASSERT_NE(env.app().getCurrentLayout(), nullptr);
    EXPECT_EQ(env.app().getCurrentLayout()->getLayoutName(), "ShopMoney");
    // Both steps of the one click are reported together: the button, then where it led.
    EXPECT_EQ(opens.lists.back(), "button_2,go_to_ShopMoney");
}

TEST_F(LightBoxTest, AFullLightForManaShowsTheRewardBox)
{
    setMana(600);
    MessageBoxPentagram* box = openBox();
    ASSERT_NE(box, nullptr);
    env.click(box, "button_3");
    // 600 - 500 = 100 mana is left, and the light goes from 30 straight to its maximum.
    EXPECT_EQ(env.good("mana").getAmount(), 100u);
    EXPECT_EQ(power(), 100u);
    env.frames(30);
    auto* reward = dynamic_cast<ShopBonusMessageBox*>(env.shownDialog());
    ASSERT_NE(reward, nullptr);
    // These two stop the test before the item is read from a missing or empty pack.
    ASSERT_NE(reward->bonusPack, nullptr);
    ASSERT_EQ(reward->bonusPack->items.size(), 1u);
    // Compares addresses: the pack refers to the good itself, not to a copy of it.
    EXPECT_EQ(reward->bonusPack->items[0].commodity, &env.good("light3"));
    EXPECT_EQ(reward->bonusPack->items[0].amount, 1);
    EXPECT_EQ(opens.lists.back(), "button_3");
}

// A full light whose price key holds no price shows none and is not sold.
TEST_F(LightBoxTest, AFullLightWithoutAPriceIsNotSold)
{
    // Changed after the start and before the box opens, so the price has to be read when the box
    // is filled.
    env.config().setString("price_light3", "");
    setMana(600);
    MessageBoxPentagram* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(label(box, "button_3_text"), "");
    // 600 mana would cover the usual 500, so the missing price is what prevents the sale.
    env.click(box, "button_3");
    EXPECT_EQ(env.good("mana").getAmount(), 600u);
    EXPECT_EQ(power(), 30u);
}

TEST_F(LightBoxTest, AFullLightClosesTheBoxAtOnce)
{
    // Equal to the maximum, so there is nothing left to add. The command is sent directly because
    // openBox() is meant for a box that stays.
    env.config().setString(cfgkey::initgame_params_light_power, "100");
    env.app().handleCommand("msg_box", {"no_enough_light"});
    env.frames(40);
    EXPECT_EQ(env.shownDialog(), nullptr);
    // The box must not be waiting in the queue either, or it would come up later.
    EXPECT_EQ(env.checker()->getKeptBoxCount(), 0u);
}

TEST_F(LightBoxTest, WatchedVideosAddLightOnlyForPositiveGlowTags)
{
    MessageBoxPentagram* box = openBox();
    ASSERT_NE(box, nullptr);
    // Closed first, to show that a watched video adds its light without the box.
    env.click(box, "close");
    env.frames(30);
    ASSERT_EQ(env.shownDialog(), nullptr);

    // The rows build on each other, because the power is not reset between them. The first adds 3
    // * 10 to 30, and the 60 in the rows after it means that nothing was added. The last number
    // does not fit in 64 bits and must end at the maximum, not wrap round.
    const struct {
        const char* data;
        uint64_t power;
    } cases[] = {
        {"glow:3", 60}, {"glow:-2", 60}, {"glow:0", 60}, {"bonus:3", 60}, {"glow:", 60}, {"glow:99999999999999999999", 100},
    };
    for (const auto& c : cases) {
        glowReturn(c.data);
        EXPECT_EQ(power(), c.power) << c.data;
    }
    // The product is too large for the type, so the result stops at the largest value. The maximum
    // of 100 is not applied in this function. A negative count leaves the power as it was.
    EXPECT_EQ(AdGlowListener::addUnits(5, std::numeric_limits<int64_t>::max(), 10), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(AdGlowListener::addUnits(5, -1, 10), 5u);
}

TEST_F(LightBoxTest, VideoButtonsFollowThePresenceOfAVideo)
{
    EventLog clicks({kEventAdGlowClicked, kEventAdPresenceResponse});
    // Changed after the manager was initialised, so the box's question must look at the present
    // state and not at a remembered one.
    setenv("ZEMBLE_ORIN_REWARDED_VIDEO", "none", 1);
    MessageBoxPentagram* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isAdAvailable());
    EXPECT_TRUE(box->findChild("close", true)->isVisible());
    EXPECT_EQ(box->findChildAs<JButton>("button_1", true)->getState(), "disabled");
    size_t opened = opens.lists.size();
    env.click(box, "button_1");
    env.click(box, "button_bottom");
    // Neither button may report a click or a new opening entry while there is no video.
    EXPECT_EQ(clicks.count(kEventAdGlowClicked), 0u);
    EXPECT_EQ(opens.lists.size(), opened);

    // About once a second the box asks again (50 frames of 20 ms).
    size_t before = clicks.count(kEventAdPresenceResponse);
    // 100 frames are two seconds. Where they start within the box's second is not fixed, so one or
    // two questions are both right.
    env.frames(100);
    size_t asked = clicks.count(kEventAdPresenceResponse) - before;
    EXPECT_GE(asked, 1u);
    EXPECT_LE(asked, 2u);

    // A video comes: the buttons work; the close button shows once one started.
    setenv("ZEMBLE_ORIN_REWARDED_VIDEO", "ok", 1);
    // 60 frames are 1.2 seconds, long enough for at least one more question to find the video.
    env.frames(60);
    EXPECT_TRUE(box->isAdAvailable());
    EXPECT_FALSE(box->findChild("close", true)->isVisible());
    env.click(box, "button_bottom");
    // Counts the event together with its data: one click, worth one light.
    EXPECT_EQ(clicks.count(std::string(kEventAdGlowClicked) + " - glow:1"), 1u);
    EXPECT_EQ(opens.lists.back(), "button_bottom");
    EXPECT_TRUE(box->isAdStarted());
    // A video is still available here, so it is the start that brings the close button back. The
    // box itself stays open.
    EXPECT_TRUE(box->findChild("close", true)->isVisible());
    EXPECT_EQ(env.shownDialog(), box);
}

} // namespace
