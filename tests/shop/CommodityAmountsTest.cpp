// Goods kept in the configuration: consume and add with their events, bad and
// huge stored values, the hint recharge, the time goods, the repetition switch,
// the lights and the no-ads good, and what reaches "config.txt".
#include "GoodsTestSupport.h"

#include "shop/CommodityDisableRepetitions.h"
#include "shop/CommodityDisableRepetitionsFrame.h"
#include "shop/CommodityFrame.h"
#include "shop/CommodityHint.h"
#include "shop/CommodityLight3.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using goodstest::GoodsTest;

// Adding anything to this wraps to a small number, which is what the tests with huge values look
// for.
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

class CommodityAmountsTest : public GoodsTest {
protected:
    // Free part first, paid part second; the expected pairs below use the same order.
    std::pair<uint64_t, uint64_t> parts(Commodity& good) { return {good.getFree(), good.getPaid()}; }
    // Writes the stored texts directly, past add and its limit and events. That allows states no
    // trade would produce, such as "5x" or a balance over the limit. The paid part has the same
    // key with "_buy" at its end.
    void setParts(const std::string& name, const std::string& freePart, const std::string& paidPart)
    {
        config().setString("initgame_params_" + name, freePart);
        config().setString("initgame_params_" + name + "_buy", paidPart);
    }
    // Updates the goods at a time.
    void frameAt(int64_t seconds)
    {
        app.setCurrentTime(seconds);
        // The time goods go by the application's clock, so the frame's own time can stay empty.
        registry().update(JTime());
    }
};

} // namespace

TEST_F(CommodityAmountsTest, ConsumeTakesTheFreePartFirst)
{
    loadAllGoods();
    Commodity& hint = good("hint1");
    struct Case {
        uint64_t consume;
        std::pair<uint64_t, uint64_t> left;
    };
    // From 3 free and 5 paid, taking 4 uses up the free part and 1 of the paid, leaving 4. Taking
    // 100 empties both parts instead of wrapping below zero.
    for (const Case& c : {Case{2, {1, 5}}, Case{4, {0, 4}}, Case{8, {0, 0}}, Case{100, {0, 0}}, Case{0, {3, 5}}}) {
        setParts("hint1", "3", "5");
        events.take();
        hint.consume(c.consume);
        EXPECT_EQ(parts(hint), c.left) << c.consume;
        // A consume sends its event once whatever the amount, even for 0; add, tested below, is
        // silent for 0.
        EXPECT_EQ(events.take(), std::vector<std::string>{"commodity_cgf_changed hint1"}) << c.consume;
    }

    setParts("hint1", "3", "5");
    // The paid part grows from 5 to 12 and the free part stays 3. The 2 free ones added next bring
    // the sum to 17.
    hint.add(7, true);
    EXPECT_EQ(parts(hint), std::make_pair(uint64_t{3}, uint64_t{12}));
    hint.add(2, false);
    EXPECT_EQ(hint.getAmount(), 17u);
    events.take();
    hint.add(0, false);
    hint.add(0, true);
    EXPECT_TRUE(events.take().empty()) << "adding nothing says nothing";

    // Stored texts that are no amount read 0; a negative one is not the largest number.
    for (const char* bad : {"5x", "-3", "-1", ""}) {
        setParts("hint1", "3", bad);
        EXPECT_EQ(hint.getPaid(), 0u) << bad;
        // A bad paid part does not spoil the free one: the 3 free hints still count.
        EXPECT_EQ(hint.getAmount(), 3u) << bad;
    }
    config().setString("initgame_params_mana", "-1");
    EXPECT_EQ(good("mana").getAmount(), 0u);

    // A huge stored pair reads as the largest number, never wrapped.
    setParts("hint1", std::to_string(kMax), "7");
    EXPECT_EQ(hint.getAmount(), kMax);
}

// Whatever credits a counted balance (a server reward, a purchase's pack, a
// bonus), the free and the paid part together stop at the largest balance.
TEST_F(CommodityAmountsTest, NoCountedBalancePassesTheLargestAmount)
{
    loadAllGoods();
    constexpr uint64_t kTop = kBalanceLimit;
    struct Case {
        uint64_t freePart;
        uint64_t paidPart;
        uint64_t add;
        bool paid;
        std::pair<uint64_t, uint64_t> after;
    };
    // What fits is the limit less both parts together. With 5 free and the limit less 10 paid, 5
    // places are left, so adding 20 adds 5, and to the part that was asked for.
    const Case cases[] = {
        {kTop - 10, 0, 5, false, {kTop - 5, 0}},
        {kTop - 10, 0, 10, false, {kTop, 0}},
        {kTop - 10, 0, 15, false, {kTop, 0}},
        {5, kTop - 10, 20, true, {5, kTop - 5}},
        {5, kTop - 10, 20, false, {10, kTop - 10}},
        {0, 0, kMax, true, {0, kTop}},
        {0, 0, 99999999999999ull, false, {kTop, 0}},
        {kTop, 0, 1, true, {kTop, 0}},
        // A save written before the limit is read as it is and gains nothing.
        {kMax - 1, 0, 5, false, {kMax - 1, 0}},
        {kTop, kTop, 5, true, {kTop, kTop}},
    };
    // The rule is tried on mana and on a hint, as the two send different events on an add.
    for (const char* name : {"mana", "hint1"}) {
        Commodity& counted = good(name);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(c.freePart) + "+" + std::to_string(c.paidPart) +
                         " add " + std::to_string(c.add));
            setParts(name, std::to_string(c.freePart), std::to_string(c.paidPart));
            // A case whose parts stay the same had no room, so the expected number of change
            // events follows from the table.
            const bool room = c.after != std::make_pair(c.freePart, c.paidPart);
            events.take();
            counted.add(c.add, c.paid);
            EXPECT_EQ(parts(counted), c.after);
            std::vector<std::string> said = events.take();
            // Only the change event is counted, because mana also sends a blink on every add.
            EXPECT_EQ(std::count(said.begin(), said.end(), "commodity_cgf_changed " + std::string(name)), room ? 1 : 0);
        }
    }
}

TEST_F(CommodityAmountsTest, ManaNotices)
{
    loadAllGoods();
    Commodity& mana = good("mana");
    setParts("mana", "120", "0");
    events.take();
    // 120 less 80 leaves 40, which is low enough for the depleted event. It comes last, after the
    // change. The 90 left in the next step is not low enough.
    mana.consume(80);
    EXPECT_EQ(mana.getAmount(), 40u);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"mana_subtracted 80", "commodity_cgf_changed mana",
                                                       "event_mana_depleted -"}));
    setParts("mana", "100", "0");
    events.take();
    mana.consume(10);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"mana_subtracted 10", "commodity_cgf_changed mana"}));

    // The flag protects the balance, not the events: the subtraction is still announced, and so is
    // the low balance of 40, but no change is.
    config().setBool("mana_unlimited_purchased", true);
    setParts("mana", "40", "0");
    events.take();
    mana.consume(kMax);
    EXPECT_EQ(mana.getAmount(), 40u) << "unlimited mana is never taken";
    // The announced amount is cut to the largest signed 64-bit number, since the full one would
    // not fit.
    EXPECT_EQ(events.take(), (std::vector<std::string>{"mana_subtracted 9223372036854775807", "event_mana_depleted -"}));

    // Adding nothing still makes the mana display blink, but sends no change event.
    mana.add(0, true);
    EXPECT_EQ(events.take(), std::vector<std::string>{"blink_mana -"});
    mana.add(5, true);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"commodity_cgf_changed mana", "blink_mana -"}));
    float factor = 0;
    uint64_t unit = 0;
    EXPECT_EQ(mana.getTradeTerms(factor, unit), CommodityTradeMode::Held);
}

TEST_F(CommodityAmountsTest, HintRecharge)
{
    loadAllGoods();
    auto& hint1 = static_cast<CommodityHint&>(good("hint1"));
    setParts("hint1", "0", "0");
    frameAt(kNow);
    // An empty hint starts its countdown on the next frame. The stored value is the time at which
    // it ends, not the seconds left.
    EXPECT_EQ(config().getUInt("hint1_timeout"), uint64_t(kNow + 60));
    frameAt(kNow + 59);
    EXPECT_EQ(hint1.getAmount(), 0u);
    EXPECT_TRUE(sounds().empty());
    events.take();
    // The end time itself already pays; a second earlier nothing had happened. The stored time
    // then goes back to 0, which means no countdown.
    frameAt(kNow + 60);
    EXPECT_EQ(hint1.getAmount(), 1u);
    EXPECT_EQ(config().getUInt("hint1_timeout"), 0u);
    EXPECT_EQ(notifications(), std::vector<std::string>{"HINT_RECHARGED /hint/hint_1_recharged.png"});
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound hint_recharged"});
    EXPECT_EQ(events.take(), std::vector<std::string>{"commodity_cgf_changed hint1"});
    // Long after another interval would have passed there is no new countdown, because one runs
    // only while the hint is empty.
    frameAt(kNow + 1000);
    EXPECT_EQ(hint1.getAmount(), 1u) << "never above one free hint";
    EXPECT_EQ(config().getUInt("hint1_timeout"), 0u);

    // Buying while counting cancels the countdown; adding nothing keeps it.
    setParts("hint2", "0", "0");
    frameAt(kNow);
    EXPECT_EQ(config().getUInt("hint2_timeout"), uint64_t(kNow + 600));
    good("hint2").add(0, true);
    EXPECT_EQ(config().getUInt("hint2_timeout"), uint64_t(kNow + 600));
    good("hint2").add(2, true);
    EXPECT_EQ(config().getUInt("hint2_timeout"), 0u);
    // The amount is just the 2 bought: the cancelled countdown pays nothing on top.
    EXPECT_EQ(good("hint2").getAmount(), 2u);

    // A countdown that ran out while the program was closed pays at once.
    setParts("hint2", "0", "0");
    // The countdown ended 5000 seconds ago, more than eight intervals of 600, yet it pays a single
    // hint.
    config().setUInt("hint2_timeout", kNow - 5000);
    frameAt(kNow);
    EXPECT_EQ(good("hint2").getAmount(), 1u);
    EXPECT_EQ(notifications().back(), "HINT_RECHARGED /hint/hint_2_recharged.png");

    // The third hint waits for its day only on the partner store.
    setParts("hint3", "0", "0");
    frameAt(kNow);
    EXPECT_EQ(config().getUInt("hint3_timeout"), 0u);
    EXPECT_FALSE(good("hint3").isRecharging());
}

TEST_F(CommodityAmountsTest, RechargeByEditionAndStore)
{
    struct Case {
        int gameType;
        std::string store;
        const char* name;
        int64_t interval; // 0: never
    };
    // The same good behaves differently by edition and store: the second hint takes 600 seconds in
    // one edition and never recharges in two others, while the third recharges only on the partner
    // store.
    const Case cases[] = {
        {Device::GAME_TYPE_F2P, "IOS", "hint1", 600},
        {Device::GAME_TYPE_F2P, "IOS", "hint2", 0},
        {Device::GAME_TYPE_SPRENT, "IOS", "hint2", 0},
        {Device::GAME_TYPE_FREE, "IOS", "hint2", 600},
        {Device::GAME_TYPE_FREE, "dorvex", "hint3", 86400},
        {Device::GAME_TYPE_FREE, "IOS", "hint3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.gameType) + " " + c.store);
        device->gameType = c.gameType;
        device->store = c.store;
        // The goods are built anew after the device changes, so each case runs with goods made for
        // its own edition and store.
        registry().clear();
        loadAllGoods();
        setParts(c.name, "0", "0");
        std::string key = std::string(c.name) + "_timeout";
        // Several cases use the same hint; a leftover end time would be paid out instead of a new
        // countdown being started.
        config().setUInt(key, 0);
        frameAt(kNow);
        if (c.interval == 0) {
            EXPECT_EQ(config().getUInt(key), 0u);
            continue;
        }
        EXPECT_EQ(config().getUInt(key), uint64_t(kNow + c.interval));
        // One second before the end the hint is still missing; the next frame, at the end, brings
        // it.
        frameAt(kNow + c.interval - 1);
        EXPECT_EQ(good(c.name).getAmount(), 0u);
        frameAt(kNow + c.interval);
        EXPECT_EQ(good(c.name).getAmount(), 1u);
    }
}

TEST_F(CommodityAmountsTest, FramesAndTheRepetitionSwitch)
{
    loadAllGoods();
    auto& frame = static_cast<CommodityFrame&>(good("dotted"));
    const int64_t t = kNow;
    float factor = 0;
    uint64_t unit = 0;
    EXPECT_EQ(frame.getAmount(), 0u);
    EXPECT_EQ(frame.getTradeTerms(factor, unit), CommodityTradeMode::Buy);
    // The unit is in hours: the 24 bought next last 86400 seconds, kept as an absolute end time.
    EXPECT_EQ(unit, 24u);
    frame.add(24, true);
    EXPECT_EQ(config().getUInt("initgame_params_nonpaired_buy"), uint64_t(t + 86400));
    app.setCurrentTime(t + 3600);
    // Bought an hour later, the next 24 hours are added to the running end and not to the present
    // time: t + 86400 + 86400. Being free, they go to the other key, and the later end is the one
    // that counts.
    frame.add(24, false);
    EXPECT_EQ(frame.getExpiry(), uint64_t(t + 172800));
    EXPECT_EQ(config().getUInt("initgame_params_nonpaired_buy"), uint64_t(t + 86400)) << "the other key stays";
    app.setCurrentTime(t + 172800 - 43200);
    // A running frame counts as one good however long it lasts, so it is sold by 1 although it is
    // bought by 24.
    EXPECT_EQ(frame.getAmount(), 1u);
    EXPECT_EQ(frame.getSecondsLeft(), 43200);
    EXPECT_EQ(frame.getTradeTerms(factor, unit), CommodityTradeMode::Sell);
    EXPECT_EQ(unit, 1u);
    EXPECT_FLOAT_EQ(factor, 0.25f);
    app.setCurrentTime(t + 200000);
    EXPECT_EQ(frame.getAmount(), 0u);
    EXPECT_EQ(frame.getSecondsLeft(), 0);
    frame.add(1, false);
    EXPECT_EQ(frame.getExpiry(), uint64_t(t + 200000 + 3600)) << "after the expiry a purchase runs from now";
    // In seconds this is 3600 times 2 to the power of 62, far beyond 64 bits, so the end time
    // stops at the largest number.
    frame.add(uint64_t{1} << 62, false);
    EXPECT_EQ(frame.getExpiry(), kMax) << "no wrap";
    events.take();
    // Taking 0 leaves the frame alone and is silent, unlike for the counted goods. Taking 1 ends
    // the whole period, whatever time was left.
    frame.consume(0);
    EXPECT_TRUE(events.take().empty());
    frame.consume(1);
    EXPECT_EQ(frame.getExpiry(), 0u);
    EXPECT_EQ(events.take().size(), 2u);

    // The switch.
    Commodity& toggle = good("disable_repetitions");
    EXPECT_EQ(toggle.getAmount(), 0u);
    EXPECT_EQ(toggle.getTradeTerms(factor, unit), CommodityTradeMode::Buy);
    // The purchase unit is itself the marker that is stored: the largest signed 32-bit number. The
    // amount still reads as 1.
    EXPECT_EQ(unit, 2147483647u);
    toggle.add(unit, false);
    EXPECT_EQ(toggle.getAmount(), 1u);
    // The marker goes into the paid part although the add asked for the free one.
    EXPECT_EQ(toggle.getPaid(), 2147483647u);
    EXPECT_EQ(toggle.getTradeTerms(factor, unit), CommodityTradeMode::Sell);
    EXPECT_FLOAT_EQ(factor, 0.5f);

    // A new start long after the marker's own date (2038) keeps it on, quietly.
    app.setCurrentTime(2218000000); // 2040
    events.take();
    // A new object takes its state from the configuration. Read as an end time the marker would
    // have passed by now, so it must not be treated as one.
    CommodityDisableRepetitions restarted;
    EXPECT_EQ(restarted.getAmount(), 1u);
    EXPECT_TRUE(events.take().empty());
    // The older object switches off what both share, as the state is in the configuration and not
    // in either object.
    toggle.consume(1);
    EXPECT_EQ(toggle.getAmount(), 0u);

    // A frame period running on the switch's keys becomes a permanent switch,
    // an expired one an off switch.
    app.setCurrentTime(t);
    // Two hours on the free key, so the period ends at t + 7200. Building the switch drops that
    // time and turns the running period into a lasting one.
    CommodityDisableRepetitionsFrame().add(2, false);
    CommodityDisableRepetitions converted;
    EXPECT_EQ(converted.getAmount(), 1u);
    EXPECT_EQ(converted.getFree(), 0u);
    // Both periods are over, by 10 and 20 seconds. The stored times are not zero, so without the
    // conversion they could pass for a switch that is on.
    config().setUInt("initgame_params_disable_repetitions", t - 10);
    config().setUInt("initgame_params_disable_repetitions_buy", t - 20);
    CommodityDisableRepetitions expired;
    EXPECT_EQ(expired.getAmount(), 0u);
    EXPECT_EQ(expired.getPaid(), 0u);
}

TEST_F(CommodityAmountsTest, LightsAndNoAds)
{
    loadAllGoods();
    Commodity& light1 = good("light1");
    Commodity& light2 = good("light2");
    auto& light3 = static_cast<CommodityLight3&>(good("light3"));
    // All three lights share one stored type and one stored power, so an action on one good shows
    // in the others.
    auto light = [this] {
        return std::make_pair(config().getUInt("initgame_params_light_type"),
                              config().getUInt("initgame_params_light_power"));
    };
    using Light = std::pair<uint64_t, uint64_t>;
    float factor = 0;
    uint64_t unit = 0;
    EXPECT_EQ(light1.getAmount(), 80u);
    EXPECT_EQ(light1.getTradeTerms(factor, unit), CommodityTradeMode::Buy);
    // The power is 80 of 100: the missing 20 is what can be bought, at 20/100 of the full price
    // factor.
    EXPECT_EQ(unit, 20u);
    EXPECT_FLOAT_EQ(factor, 0.2f);
    EXPECT_EQ(light2.getAmount(), 0u);

    events.take();
    light2.add(0, false);
    light2.consume(30);
    EXPECT_EQ(light(), Light(1, 80)) << "an add of 0 and another kind's consume change nothing";
    EXPECT_TRUE(events.take().empty());

    // Another kind replaces the active light and starts from its own amount: the power becomes 30,
    // not 80 + 30.
    light2.add(30, true);
    EXPECT_EQ(light(), Light(2, 30));
    EXPECT_EQ(light1.getAmount(), 0u);
    light1.consume(10);
    EXPECT_EQ(light(), Light(2, 30)) << "the active light stays";
    // 30 + 500 stops at 100, and a full light has nothing left to buy. Taking 130 later stops at 0
    // and keeps the type.
    light2.add(500, false);
    EXPECT_EQ(light(), Light(2, 100));
    EXPECT_EQ(light2.getTradeTerms(factor, unit), CommodityTradeMode::Held);
    light2.consume(130);
    EXPECT_EQ(light(), Light(2, 0));

    light3.add(100, false);
    EXPECT_EQ(light(), Light(3, 100));
    EXPECT_EQ(light3.getAmount(), 100u);
    // While the third light is active, the first cannot be traded at all.
    EXPECT_EQ(light1.getTradeTerms(factor, unit), CommodityTradeMode::NotTraded);
    EXPECT_EQ(light3.getTradeTerms(factor, unit), CommodityTradeMode::Sell);
    events.take();
    // Half of the third light cannot be used up: the power stays 100, yet the change event is
    // sent. Taking the full 100 ends it and returns to the first light with no power.
    light3.consume(50);
    EXPECT_EQ(light(), Light(3, 100));
    EXPECT_EQ(events.take(), std::vector<std::string>{"commodity_cgf_changed light3"});
    light3.consume(100);
    EXPECT_EQ(light(), Light(1, 0));
    // Filling brings the third light back from any other one, at full power.
    light3.fill();
    EXPECT_EQ(light(), Light(3, 100));

    Commodity& noAds = good("noads_com");
    EXPECT_EQ(noAds.getAmount(), 1u);
    events.take();
    // The amount is ignored: even an add of 0 buys the good and sets its flag, while its amount
    // reads 1 before and after.
    noAds.add(0, false);
    EXPECT_TRUE(config().getBool("ad_inapp_bought"));
    EXPECT_EQ(events.take(), std::vector<std::string>{"no_ads_bought -"});
    EXPECT_EQ(noAds.getAmount(), 1u);
    // Values that the call would not produce by itself show that the unit is left alone when there
    // is no trade.
    factor = 7;
    unit = 7;
    EXPECT_EQ(noAds.getTradeTerms(factor, unit), CommodityTradeMode::NotTraded);
    EXPECT_EQ(unit, 7u);
}

TEST_F(CommodityAmountsTest, ATradeReachesTheFileOnceAndWhole)
{
    loadAllGoods();
    // Loading the goods may have left unsaved changes. They are written now and the record of
    // writes is cleared, so only the trades can cause the next one.
    config().saveIfDirty();
    device->writes.clear();
    good("mana").consume(150);
    good("hint1").add(3, true);
    EXPECT_TRUE(device->writes.empty()) << "no good saves on its own";
    config().saveIfDirty();
    // The second save finds nothing changed and writes nothing, so both trades share a single
    // write.
    config().saveIfDirty();
    ASSERT_EQ(device->writes.size(), 1u);
    std::string saved = TempDir::read(documents.file("config.txt"));
    // The line end is part of the search, so that 350 does not also match a longer number such as
    // 3500.
    EXPECT_NE(saved.find("initgame_params_mana 350\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("initgame_params_hint1_buy 3\n"), std::string::npos) << saved;
}
