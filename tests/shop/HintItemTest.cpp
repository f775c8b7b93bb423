// The hint goods item: count, recharge timer and bar, use and buy wishes, the
// purchase boxes it is the delegate of, and the ad offer.
#include "shop/ShopTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/XmlUtils.h"
#include "screens/AdHintListener.h"
#include "shop/Commodity.h"
#include "shop/HintItem.h"
#include "ui/ProgressBarWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shoptest::ShopTest;

// Builds the markup of one item for hint1 with the parts the tests look up by name. The attributes
// go into the opening tag after the fixed ones, so they must not repeat name, commodity, msg_buy
// or msg_no_mana: XML forbids the same attribute twice.
std::string hintXml(const std::string& attributes)
{
    return "<HintItem name=\"1\" commodity=\"hint1\" msg_buy=\"HINT_BUY\" msg_no_mana=\"NO_MANA\" " + attributes +
           ">"
           "<Button name=\"use\" width=\"10\" height=\"10\"/><Button name=\"use_d\" width=\"10\" height=\"10\"/>"
           "<Widget name=\"use_disable\"/><Button name=\"buy\" width=\"10\" height=\"10\"/>"
           "<Text name=\"desc\"/><Text name=\"remain\"/><Text name=\"timer\"/><Text name=\"text\"/>"
           "<ProgressBarWidget name=\"bar\"/><Widget name=\"border_enable\"/><Widget name=\"border_disable\"/>"
           "<Widget name=\"hint_for_ad_1\"><Button name=\"ad_button\" width=\"10\" height=\"10\"/></Widget>"
           "</HintItem>";
}

// Fixture for the item tests: all goods loaded, the purse emptied and the ad listener cleared.
// item() makes a widget that has already appeared; ask() puts up a box with it as delegate, and
// the test then answers that box to drive the purchase.
class HintItemTest : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        loadAllGoods();
        // Comes after the goods are loaded, because it is their balances that are emptied; the
        // tests count up from 0 hints and 0 mana.
        emptyPurse();
        // The listener is a single shared instance, so it is cleared before and after each test to
        // keep one test's delegate or offer out of the next.
        AdHintListener::instance().clear();
    }
    void TearDown() override
    {
        AdHintListener::instance().clear();
        ShopTest::TearDown();
    }
    std::unique_ptr<HintItem> item(const std::string& attributes = std::string())
    {
        auto widget = load<HintItem>(hintXml(attributes));
        // The item is returned already shown, so a test calls didDisappear() itself before letting
        // it go.
        widget->willAppear();
        return widget;
    }
    // The parts shown, in a fixed order.
    static std::string parts(Widget& widget)
    {
        // The order is that of the list below, not of the widget tree, so the expected strings
        // stay the same if the markup is rearranged. Hidden parts are left out.
        std::string out;
        for (const char* name : {"use", "use_d", "use_disable", "timer", "text", "border_enable", "border_disable",
                                 "hint_for_ad_1"})
            if (shown(widget, name))
                out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
    // Shows a box as the screens do, with the item as delegate.
    void ask(HintItem& widget, uint64_t tag) { services.showMessageBox(&widget, tag, "BOX", "MESSAGEBOX_YES", "MESSAGEBOX_NO"); }
};

TEST_F(HintItemTest, CountTimerAndBarFollowTheGoods)
{
    auto widget = item();
    EXPECT_EQ(text(*widget, "remain"), "0");
    // A recharge due in 30 of its 60 seconds.
    config().setUInt("hint1_timeout", static_cast<uint64_t>(kNow + 30));
    widget->update(JTime::fromMilliseconds(20));
    EXPECT_EQ(parts(*widget), "use_d use_disable timer border_enable border_disable");
    auto* timer = widget->findChildAs<Label>("timer", true);
    EXPECT_EQ(timer->getText(), formatTimeSpan(30, timer->getTextColor(), 0));
    // With 30 of 60 seconds left, half the recharge is done: (60 - 30) / 60 = 0.5.
    EXPECT_DOUBLE_EQ(widget->findChildAs<ProgressBarWidget>("bar", true)->getValue(), 0.5);
    // A due time in the past shows 0 left and a full bar.
    config().setUInt("hint1_timeout", static_cast<uint64_t>(kNow - 30));
    widget->update(JTime::fromMilliseconds(20));
    EXPECT_EQ(timer->getText(), formatTimeSpan(0, timer->getTextColor(), 0));
    EXPECT_DOUBLE_EQ(widget->findChildAs<ProgressBarWidget>("bar", true)->getValue(), 1.0);

    struct Case {
        uint64_t add;
        const char* remain;
        const char* parts;
    };
    // The credits add up over the cases: the second one lands on a balance of 2 and still has to
    // stop at 2147483647.
    const Case cases[] = {
        {2, "2", "use text border_enable"},
        // The largest balance prints whole; a credit past it stops there.
        {kBalanceLimit, "2147483647", "use text border_enable"},
    };
    for (const Case& c : cases) {
        good("hint1").add(c.add, false);
        // There is no update() between the credit and this check; the item has to follow the
        // change of balance by itself.
        EXPECT_EQ(text(*widget, "remain"), c.remain);
        EXPECT_EQ(parts(*widget), c.parts);
    }
    widget->didDisappear();
}

TEST_F(HintItemTest, PricesQuantitiesAndPurchases)
{
    config().setUInt("price_hint_item", 120);
    struct Case {
        const char* attributes;
        uint64_t price;
        int64_t quantity;
    };
    // With a price key the item costs what the configuration holds, 120; without one it costs 50.
    // A quantity of 0 or less falls back to 10, while 4 is taken as given.
    const Case cases[] = {
        {"price=\"price_hint_item\"", 120, 10},
        {"", 50, 10},
        {"price=\"\" qty=\"4\"", 50, 4},
        {"qty=\"-5\"", 50, 10},
        {"qty=\"0\"", 50, 10},
    };
    for (const Case& c : cases) {
        auto widget = item(c.attributes);
        EXPECT_EQ(widget->getPrice(), c.price) << c.attributes;
        EXPECT_EQ(widget->getQuantity(), c.quantity) << c.attributes;
        widget->didDisappear();
    }
    // 150 mana pays for one purchase at 120 and leaves 30, and the ten hints arrive as free ones.
    mana().add(150, false);
    auto widget = item("price=\"price_hint_item\"");
    EXPECT_EQ(widget->formatBuyMessage(), "Buy 10 hints?");
    ask(*widget, HintItem::kBuyTag);
    // The left button is the box's "yes", as ask() passes that label first.
    answer("left");
    EXPECT_EQ(good("hint1").getFree(), 10u);
    EXPECT_EQ(mana().getAmount(), 30u);
    EXPECT_EQ(text(*widget, "remain"), "10");
    // "No" changes nothing.
    ask(*widget, HintItem::kBuyTag);
    answer("right");
    EXPECT_EQ(good("hint1").getAmount(), 10u);
    // Two buy boxes and mana for one: the second buys nothing and opens the bank.
    mana().add(90, false);
    ask(*widget, HintItem::kBuyTag);
    ask(*widget, HintItem::kBuyTag);
    // Answers the older of the two boxes. That purchase succeeds, so no command to open the bank
    // may follow it.
    answer("left", static_cast<int>(services.boxes.size()) - 2);
    EXPECT_TRUE(commands.take().empty());
    answer("left");
    EXPECT_EQ(good("hint1").getAmount(), 20u);
    EXPECT_EQ(mana().getAmount(), 0u);
    EXPECT_EQ(commands.take(), (std::vector<std::string>{"show_bank crossfade"}));
    // The no-mana box with a store: the bank.
    ask(*widget, HintItem::kBankTag);
    answer("left");
    EXPECT_EQ(commands.take(), (std::vector<std::string>{"show_bank crossfade"}));
    // Unlimited mana buys whatever the balance.
    config().setBool(cfgkey::mana_unlimited_purchased, true);
    // The balance is 0 at this point, so only the unlimited flag can let this purchase through.
    EXPECT_TRUE(widget->buy());
    EXPECT_EQ(good("hint1").getAmount(), 30u);
    widget->didDisappear();
    // Without its goods the item buys nothing.
    auto missing = load<HintItem>("<HintItem name=\"9\" commodity=\"nothing\"/>");
    missing->willAppear();
    EXPECT_FALSE(missing->buy());
    missing->update(JTime::fromMilliseconds(20));
    missing->didDisappear();
}

// A price key that holds no price (missing, blank, 0, signed, a fraction)
// prices the item at 0 and sells nothing, whether bought through its box or
// with unlimited mana: never a hint for nothing.
TEST_F(HintItemTest, NoPriceSellsNoHint)
{
    mana().add(100, false);
    // The null entry has to stay first: it stands for a key not yet set, and the later rounds
    // write the key and never erase it.
    const char* const values[] = {nullptr, "", "0", "-5", "2.5"};
    for (const char* value : values) {
        SCOPED_TRACE(value != nullptr ? value : "missing");
        if (value != nullptr)
            config().setString("price_hint_item", value);
        // Each value is tried with and without unlimited mana, because the unlimited case doesn't
        // depend on the balance and could otherwise hand out hints at a price of 0.
        for (bool unlimited : {false, true}) {
            config().setBool(cfgkey::mana_unlimited_purchased, unlimited);
            auto widget = item("price=\"price_hint_item\"");
            EXPECT_EQ(widget->getPrice(), 0u);
            EXPECT_FALSE(widget->buy());
            ask(*widget, HintItem::kBuyTag);
            answer("left");
            EXPECT_EQ(good("hint1").getAmount(), 0u);
            EXPECT_EQ(mana().getAmount(), 100u);
            // The refusal must not open the bank either: the 100 mana is not what is missing.
            EXPECT_TRUE(commands.take().empty());
            widget->didDisappear();
        }
    }
}

TEST_F(HintItemTest, WishesAreSentAsEvents)
{
    auto widget = item();
    shopEvents.take();
    // The purse is empty here, yet "use" still sends its wish. "use_d" asks to buy, just as "buy"
    // does. The use and ad events carry the good's name as text, the buy events an object.
    for (const char* name : {"use", "buy", "use_d", "ad_button"})
        click(*widget, name);
    EXPECT_EQ(shopEvents.take(),
              (std::vector<std::string>{"event_artifact_use_hint hint1", "event_artifact_need_buy_hint object",
                                        "event_artifact_need_buy_hint object", "event_ad_hint_clicked hint1"}));
    widget->didDisappear();
}

TEST_F(HintItemTest, NoStoreBoxAsksAgainOnlyOnceTheStoreCanSell)
{
    config().setBool(cfgkey::steam_inapp_enable, true);
    auto widget = item();
    struct Case {
        bool store;
        const char* button;
        std::vector<std::string> events;
    };
    // Only the row with a working store repeats the buy wish, and it comes before the
    // configuration event. That event follows in all three rows.
    const std::vector<Case> cases = {
        {false, "left", {"event_inapp_config_change -"}},
        {false, "", {"event_inapp_config_change -"}},
        {true, "left", {"event_artifact_need_buy_hint object", "event_inapp_config_change -"}},
    };
    for (const Case& c : cases) {
        // Switched while the same item stays alive, so the store has to be asked when the box is
        // answered, not when the item is made.
        device->inApp = c.store;
        shopEvents.take();
        services.showMessageBox(widget.get(), HintItem::kNoStoreTag, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL", "");
        answer(c.button);
        EXPECT_EQ(shopEvents.take(), c.events) << c.store << " " << c.button;
    }
    widget->didDisappear();
}

TEST_F(HintItemTest, AdOfferOnlyAtZeroWithAnAllowedOfferAndAnAnswer)
{
    device->gameType = Device::GAME_TYPE_FREE;
    shoptest::AdResponder responder;
    struct Case {
        uint64_t owned;
        bool allowed;
        bool present;
        bool offered;
    };
    // The first row meets all three conditions; each of the others breaks exactly one of them, so
    // a wrong offer points to the condition that was ignored.
    const Case cases[] = {
        {0, true, true, true},
        {0, true, false, false},
        {0, false, true, false},
        {1, true, true, false},
    };
    for (const Case& c : cases) {
        AdHintListener::instance().clear();
        config().setString(cfgkey::ad_hints_config,
                           c.allowed ? R"({"hint1": {"enabled": 1, "max_quantity": 3, "quantity": 2}})" : "");
        // Empties what the case before left, so that the balance is exactly c.owned.
        good("hint1").consume(good("hint1").getAmount());
        good("hint1").add(c.owned, false);
        responder.present = c.present;
        // Made last, once balance, configuration and responder are set, because the offer is
        // checked right after the item appears, without an update().
        auto widget = item();
        EXPECT_EQ(shown(*widget, "hint_for_ad_1"), c.offered) << c.owned << c.allowed << c.present;
        // The offer takes the place of the use buttons: either it is shown or one of them is,
        // never both.
        EXPECT_EQ(shown(*widget, "use_d") || shown(*widget, "use"), !c.offered) << c.owned << c.allowed << c.present;
        widget->didDisappear();
    }
    // Making an item takes the ads' hint delegate away.
    EXPECT_EQ(AdHintListener::instance().getDelegate(), nullptr);
}

} // namespace
