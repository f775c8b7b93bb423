// The key and luck goods, the event reward, the amount label and the frame
// timer of shop items.
#include "shop/ShopTestSupport.h"

#include "core/XmlUtils.h"
#include "shop/CommodityFrame.h"
#include "shop/CommodityQuantity.h"
#include "shop/FrameItemTimer.h"
#include "shop/RewardCommodity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shoptest::ShopTest;

class ShopExtrasTest : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        loadGoods("<Commodity name=\"mana\"/><Commodity name=\"key\" price=\"price_shop_key\" amount=\"1\"/>"
                  "<Commodity name=\"luck\" price=\"price_shop_luck\"/><Commodity name=\"gray\"/>"
                  "<Commodity name=\"dotted\"/><Commodity name=\"hint1\"/>");
        emptyPurse();
    }
    // Both outputs are filled with values no test expects, so a result left over from an earlier
    // call cannot pass for a fresh one.
    static CommodityTradeMode terms(Commodity& good, float& factor, uint64_t& unit)
    {
        factor = -1.0f;
        unit = 99;
        return good.getTradeTerms(factor, unit);
    }
    std::unique_ptr<RewardCommodity> reward(const std::string& attributes)
    {
        return load<RewardCommodity>("<RewardCommodity " + attributes + "/>");
    }
    void send(const std::string& name) { sendNamedEvent(name); }
};

// Follows luck through its states. Not held, it is for sale in units of 2 hours; while time is
// left its terms are Held; consumption or expiry brings Buy back.
TEST_F(ShopExtrasTest, KeyAndLuckTradeTerms)
{
    float factor = 0;
    uint64_t unit = 0;
    EXPECT_EQ(terms(good("key"), factor, unit), CommodityTradeMode::Buy);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_EQ(unit, 1u);

    Commodity& luck = good("luck");
    EXPECT_EQ(terms(luck, factor, unit), CommodityTradeMode::Buy);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_EQ(unit, 2u);

    // The added number is hours: 2 × 3600 = 7200 seconds. The amount stays 1 however many hours
    // are held, so it says held or not, not how long.
    luck.add(2, true);
    EXPECT_EQ(luck.getAmount(), 1u);
    EXPECT_EQ(dynamic_cast<CommodityFrame&>(luck).getSecondsLeft(), 7200);
    // Stored is the moment the luck ends, not the time left, so it runs on with the application's
    // clock without being rewritten.
    EXPECT_EQ(config().getUInt("initgame_params_luck_buy"), static_cast<uint64_t>(kNow + 7200));
    EXPECT_EQ(terms(luck, factor, unit), CommodityTradeMode::Held);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_EQ(unit, 1u);

    // Any consumption ends it; nothing is for sale again until then.
    luck.consume(1);
    EXPECT_EQ(luck.getAmount(), 0u);
    EXPECT_EQ(terms(luck, factor, unit), CommodityTradeMode::Buy);
    // Time running out ends it too.
    luck.add(1, false);
    // One hour was added, so 3601 seconds later it is just over. No call on the good is needed for
    // it to expire.
    app.setCurrentTime(kNow + 3601);
    EXPECT_EQ(luck.getAmount(), 0u);
    EXPECT_EQ(terms(luck, factor, unit), CommodityTradeMode::Buy);
}

// The two parts have keys of their own. The free part is used up first: consuming 4 of 3 free and
// 2 paid takes all 3 free and 1 paid, which leaves 1 paid.
TEST_F(ShopExtrasTest, KeyKeepsFreeAndPaidParts)
{
    Commodity& key = good("key");
    key.add(3, false);
    key.add(2, true);
    EXPECT_EQ(config().getUInt("initgame_params_key"), 3u);
    EXPECT_EQ(config().getUInt("initgame_params_key_buy"), 2u);
    key.consume(4);
    EXPECT_EQ(key.getAmount(), 1u);
    EXPECT_EQ(key.getPaid(), 1u);
}

// The count is kept in the configuration under a key made of the good and the event. It goes 1, 2
// and, at the third event, back to 0 while the reward is granted.
TEST_F(ShopExtrasTest, RewardEveryNthEvent)
{
    auto widget = reward("commodity=\"key\" event=\"ev\" num=\"3\" qty=\"5\"");
    widget->willAppear();
    const std::string countKey = "reward_key_ev_count";
    // Appearing already writes the count, so the key exists before the first event.
    EXPECT_EQ(config().getString(countKey), "0");
    std::vector<std::string> stored;
    for (int i = 0; i < 3; ++i) {
        send("ev");
        stored.push_back(config().getString(countKey));
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"1", "2", "0"}));
    EXPECT_EQ(good("key").getAmount(), 5u);
    // The reward goes to the free part of the good.
    EXPECT_EQ(good("key").getFree(), 5u);
    // Not counted while the screen is away.
    widget->willDisappear();
    send("ev");
    EXPECT_EQ(config().getString(countKey), "0");
}

// Each row starts from a count stored beforehand, lets the widget appear, sends the events and
// then compares the count and the keys held.
TEST_F(ShopExtrasTest, RewardCases)
{
    struct Case {
        const char* attributes;
        const char* stored; // the count before the widget appears ("" for none)
        int events;
        const char* countKey;
        const char* countAfter;
        uint64_t keys;
    };
    // In the first row 7 is more than twice "num" 3, yet 5 keys are granted and not 10: the
    // surplus is dropped with the reset to 0.
    const Case cases[] = {
        // A count stored above "num" grants once at the appearance.
        {"commodity=\"key\" event=\"ev\" num=\"3\" qty=\"5\"", "7", 0, "reward_key_ev_count", "0", 5},
        // "num" 0 only counts.
        {"commodity=\"key\" event=\"ev\" num=\"0\" qty=\"5\"", "", 4, "reward_key_ev_count", "4", 0},
        // No event: nothing is counted, the key has an empty event part.
        {"commodity=\"key\" num=\"2\" qty=\"5\"", "", 3, "reward_key__count", "0", 0},
        // A negative or zero quantity grants nothing and still resets.
        {"commodity=\"key\" event=\"ev\" num=\"2\" qty=\"-5\"", "", 2, "reward_key_ev_count", "0", 0},
        {"commodity=\"key\" event=\"ev\" num=\"2\" qty=\"0\"", "", 2, "reward_key_ev_count", "0", 0},
        // An unknown good grants nothing and still resets.
        {"commodity=\"gold\" event=\"ev\" num=\"2\" qty=\"1\"", "", 2, "reward_gold_ev_count", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Rows share the good and often the count key, so both are cleared before each one;
        // otherwise the 5 keys of the first row would show up in the next.
        good("key").consume(good("key").getAmount());
        config().erase(c.countKey);
        // Without a stored value the key stays missing, which is a different start from a blank
        // one.
        if (*c.stored != '\0')
            config().setString(c.countKey, c.stored);
        auto widget = reward(c.attributes);
        widget->willAppear();
        for (int i = 0; i < c.events; ++i)
            send("ev");
        EXPECT_EQ(config().getString(c.countKey), c.countAfter);
        EXPECT_EQ(good("key").getAmount(), c.keys);
        widget->willDisappear();
    }
}

// The label is filled when the widget appears and again at each change of the good until it
// disappears. It lies one level down in the "box" widget, so it is found among nested children
// too.
TEST_F(ShopExtrasTest, QuantityLabelFollowsEveryChange)
{
    auto widget = load<CommodityQuantity>(
        "<CommodityQuantity commodity=\"mana\"><Widget name=\"box\"><Text name=\"value\"/></Widget>"
        "</CommodityQuantity>");
    // Added before the appearance, so the "12" can come only from the appearance itself and not
    // from a change event.
    mana().add(12, false);
    widget->willAppear();
    EXPECT_EQ(text(*widget, "value"), "12");
    // Changes of any configuration good refresh it.
    mana().add(3, true);
    EXPECT_EQ(text(*widget, "value"), "15");
    mana().consume(5);
    EXPECT_EQ(text(*widget, "value"), "10");
    widget->didDisappear();
    mana().add(1, false);
    // 11 mana are held by now; the label keeps the 10 it showed when the widget went away.
    EXPECT_EQ(text(*widget, "value"), "10");

    // Without a label, or with an unknown good: nothing shown, no failure.
    auto bare = load<CommodityQuantity>("<CommodityQuantity commodity=\"mana\"/>");
    bare->willAppear();
    mana().add(1, false);
    bare->didDisappear();
    auto unknown = load<CommodityQuantity>("<CommodityQuantity commodity=\"gold\"><Text name=\"value\" "
                                           "text=\"-\"/></CommodityQuantity>");
    unknown->willAppear();
    mana().add(1, false);
    // With an unknown good the text from the layout stays, it is not replaced by a 0.
    EXPECT_EQ(text(*unknown, "value"), "-");
}

// Adds a timer widget to the shop goods. The event it listens to is the one sent when a
// configuration good changes, which is how it learns of new time.
class FrameTimerTest : public ShopExtrasTest {
protected:
    std::unique_ptr<FrameItemTimer> timer(const std::string& good)
    {
        return load<FrameItemTimer>("<FrameItemTimer commodity=\"" + good +
                                    "\" event=\"commodity_cgf_changed\"><Text name=\"time\"/></FrameItemTimer>");
    }
    static bool timeShown(FrameItemTimer& widget) { return shown(widget, "time"); }
    // Uses the same formatter as the widget, with the label's own text colour, so the tests check
    // the number of seconds and do not depend on how a time span is written.
    static std::string expected(FrameItemTimer& widget, long seconds)
    {
        Label* label = widget.findChildAs<Label>("time", true);
        return formatTimeSpan(seconds, label->getTextColor(), 0);
    }
};

// The time left is worked out at each update from the stored end and the application's clock. At 0
// the timer stops and hides, and a change of its own good starts it again.
TEST_F(FrameTimerTest, CountsDownHidesAtExpiryAndWaitsForAChange)
{
    // 3,700 seconds left of the gray frame.
    config().setUInt("initgame_params_final_buy", static_cast<uint64_t>(kNow + 3700));
    auto widget = timer("gray");
    widget->willAppear();
    EXPECT_TRUE(widget->isRunning());
    EXPECT_TRUE(timeShown(*widget));
    // An update with no elapsed time still shows the right value, since the widget reads the clock
    // and does not add up the steps.
    widget->update(JTime());
    EXPECT_EQ(text(*widget, "time"), expected(*widget, 3700));
    app.setCurrentTime(kNow + 100);
    widget->update(JTime());
    EXPECT_EQ(text(*widget, "time"), expected(*widget, 3600));
    app.setCurrentTime(kNow + 3699);
    widget->update(JTime());
    // One second before the end the timer is still shown: 3700 - 3699 = 1.
    EXPECT_EQ(text(*widget, "time"), expected(*widget, 1));

    app.setCurrentTime(kNow + 3700);
    // Zero seconds left already counts as expired, and it takes an update to notice it.
    widget->update(JTime());
    EXPECT_FALSE(widget->isRunning());
    EXPECT_FALSE(timeShown(*widget));
    // Another good's change does not wake it; its own good's does.
    good("dotted").add(1, false);
    EXPECT_FALSE(timeShown(*widget));
    // One unit of the frame is an hour counted from now, as the old time is used up, so the label
    // starts at 3600 again.
    good("gray").add(1, false);
    EXPECT_TRUE(widget->isRunning());
    widget->update(JTime());
    EXPECT_EQ(text(*widget, "time"), expected(*widget, 3600));
    widget->didDisappear();
}

TEST_F(FrameTimerTest, OtherGoodsChangesAndNonFrameGoods)
{
    auto widget = timer("gray");
    widget->willAppear();
    // The purse was emptied in SetUp(), so gray has no time left and the timer stays off from the
    // start.
    EXPECT_FALSE(widget->isRunning());
    EXPECT_FALSE(timeShown(*widget));
    good("dotted").add(2, false);
    EXPECT_FALSE(widget->isRunning());
    widget->didDisappear();

    // A good that is no frame keeps the label hidden, whatever changes.
    auto hint = timer("hint1");
    hint->willAppear();
    // This is a change of the widget's own good, so the event does concern it, but there is no end
    // time to count down to.
    good("hint1").add(2, false);
    hint->update(JTime());
    EXPECT_FALSE(timeShown(*hint));
    hint->didDisappear();

    // Luck held for two hours runs the timer.
    auto luck = timer("luck");
    luck->willAppear();
    // The timer appeared with nothing to count; the change event starts it, without a new
    // appearance.
    good("luck").add(2, false);
    EXPECT_TRUE(luck->isRunning());
    luck->update(JTime());
    EXPECT_EQ(text(*luck, "time"), expected(*luck, 7200));
    std::string dump;
    luck->describe(dump);
    EXPECT_NE(dump.find(" good=luck running=1"), std::string::npos) << dump;
    luck->didDisappear();
}

} // namespace
