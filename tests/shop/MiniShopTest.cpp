// The mini shop: prices of requests, the boxes, what confirming buys, and the
// requests it refuses.
#include "shop/ShopTestSupport.h"

#include "core/Json.h"
#include "shop/MiniShop.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using shoptest::ShopTest;

// The "e_sm_changed_money" events as one-line JSON.
class MoneyEvents : public EventListener {
public:
    // Listening starts in the constructor, so an instance has to be created before the purchase
    // whose events a test wants to see.
    MoneyEvents() { subscribe("e_sm_changed_money"); }
    bool onEvent(const Event& event) override
    {
        // An event without JSON data is kept as "-", so an empty list means that no such event
        // came at all, not that one came without data.
        lines.push_back(event.data.json() != nullptr ? event.data.json()->toString(std::string()) : "-");
        return false;
    }
    std::vector<std::string> lines;
};

class MiniShopTest : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        config().setUInt("price_test_good", 60);
        config().setUInt("price_test_cheap", 10);
        // The goods cover the price rules: key is 60 mana for 3 pieces, hint1 is 10 for 3 and does
        // not divide evenly, hint2 has a price but no amount per purchase. The price key of dotted
        // is left unset here, and a test sets it when it needs a price.
        loadGoods("<Commodity name=\"mana\"/>"
                  "<Commodity name=\"key\" price=\"price_test_good\" amount=\"3\" long_desc=\"KEY_DESC\"/>"
                  "<Commodity name=\"hint1\" price=\"price_test_cheap\" amount=\"3\"/>"
                  "<Commodity name=\"hint2\" price=\"price_test_cheap\"/>"
                  "<Commodity name=\"luck\" price=\"price_shop_luck\"/>"
                  "<Commodity name=\"dotted\" price=\"price_test_none\" amount=\"2\"/>");
        emptyPurse();
        shop = load<MiniShop>("<MiniShop name=\"mini\" event=\"e_minishop\"/>");
        // Requests are heard from this call on; after didDisappear() they open no box.
        shop->willAppear();
    }
    // The shop goes first, while what the base fixture set up still stands. Left to the
    // destructor, the member would outlive ShopTest::TearDown().
    void TearDown() override
    {
        shop.reset();
        ShopTest::TearDown();
    }
    // The event carries the address of the local document, so the request has to be handled before
    // this returns. The tests rely on that too: they look at the boxes right after the call.
    void request(const std::string& json)
    {
        Json document(json);
        sendNamedEvent("e_minishop", EventValue(), EventValue(&document));
    }
    // Reads the newest box. back() on an empty vector is undefined, so a request must have opened
    // a box before.
    std::string price() const
    {
        return services.boxes.back()->box->getPrice();
    }
    std::unique_ptr<MiniShop> shop;
};

// Each row runs one whole purchase: request, box, "left" to confirm, then goods and mana are
// compared. The price text of the box is also the sum expected to leave the purse.
TEST_F(MiniShopTest, PricesAndAmounts)
{
    struct Case {
        const char* request;
        const char* good;
        const char* price;
        uint64_t added;
    };
    const Case cases[] = {
        {"{\"commodity\":\"key\",\"qty\":2}", "key", "40", 2},  // 2 × (60 ÷ 3)
        {"{\"commodity\":\"hint1\",\"qty\":2}", "hint1", "6", 2}, // 2 × (10 ÷ 3)
        {"{\"commodity\":\"key\"}", "key", "60", 3},            // the price and the good's own amount
        {"{\"commodity\":\"hint2\",\"qty\":4}", "hint2", "0", 4}, // no amount per purchase: free
    };
    // The division is a whole-number one and comes before the multiplication: for two of hint1, 10
    // ÷ 3 gives 3 and the price is 6, not 20 ÷ 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Together with the consume() at the end of the loop this gives each case exactly 1000
        // mana to start from.
        mana().add(1000, false);
        // The goods are not reset between cases, and key is bought in two of them, so the increase
        // is checked instead of the total.
        const uint64_t before = good(c.good).getAmount();
        request(c.request);
        ASSERT_FALSE(services.boxes.empty());
        EXPECT_EQ(MiniShop::tagKind(lastBox().tag), MiniShop::kBuyTag);
        EXPECT_EQ(price(), c.price);
        answer("left");
        EXPECT_EQ(good(c.good).getAmount() - before, c.added);
        // What the mini shop sells is booked as the free part of the good, not as the paid one.
        EXPECT_EQ(good(c.good).getPaid(), 0u);
        EXPECT_EQ(mana().getAmount(), 1000u - std::stoull(c.price));
        mana().consume(mana().getAmount());
    }
    // The question: "msg", else the good's long description.
    mana().add(100, false);
    request("{\"commodity\":\"key\",\"msg\":\"MINISHOP_KEYS\"}");
    EXPECT_EQ(lastBox().text, "MINISHOP_KEYS");
    EXPECT_EQ(lastBox().left, "SHOP_SCR_BUY");
    EXPECT_EQ(lastBox().right, "MESSAGEBOX_CANCEL");
    request("{\"commodity\":\"key\"}");
    EXPECT_EQ(lastBox().text, "KEY_DESC");
}

// Walks along the edge of the price. Two keys cost 40: with 40 mana the buy box opens, with 39 the
// bank box does. Its text and buttons then depend on whether the device can sell in-app.
TEST_F(MiniShopTest, ShortOfManaOffersTheBank)
{
    mana().add(40, false);
    request("{\"commodity\":\"key\",\"qty\":2}");
    EXPECT_EQ(MiniShop::tagKind(lastBox().tag), MiniShop::kBuyTag);
    // Declining costs nothing, so the balance is still exactly 40 for the next step.
    answer("right");
    EXPECT_EQ(mana().getAmount(), 40u);

    // One mana short of the price is enough to get the bank box in place of the buy box.
    mana().consume(1);
    device->inApp = true;
    request("{\"commodity\":\"key\",\"qty\":2}");
    EXPECT_EQ(MiniShop::tagKind(lastBox().tag), MiniShop::kBankTag);
    EXPECT_EQ(lastBox().text, "ENOUGH_MANA");
    answer("left");
    EXPECT_EQ(commands.take(), (std::vector<std::string>{"show_bank crossfade"}));

    device->inApp = false;
    request("{\"commodity\":\"key\",\"qty\":2}");
    EXPECT_EQ(lastBox().text, "SHOP_NO_MANA");
    EXPECT_EQ(lastBox().right, "");
    answer("middle");
    EXPECT_TRUE(commands.take().empty());
    EXPECT_EQ(good("key").getAmount(), 0u);
    // Declined, sent to the bank or dismissed: an answered box leaves no open request behind in
    // the shop.
    EXPECT_EQ(shop->getOpenRequestCount(), 0u);
}

// The box remembers which good and how many were asked for, but price and balance are looked up
// again when it is confirmed.
TEST_F(MiniShopTest, EachBoxBuysItsOwnRequestAtThePriceOfNow)
{
    mana().add(100, false);
    request("{\"commodity\":\"key\",\"qty\":2}");  // 40 mana
    request("{\"commodity\":\"hint1\",\"qty\":3}"); // 9 mana, asked while the first box is open
    // The index picks the box in the order of opening. Answering the older one while the newer is
    // open must buy keys and leave the hint request waiting: 100 - 40 = 60, then 60 - 9 = 51.
    answer("left", 0);
    EXPECT_EQ(good("key").getAmount(), 2u);
    EXPECT_EQ(good("hint1").getAmount(), 0u);
    EXPECT_EQ(mana().getAmount(), 60u);
    answer("left", 1);
    EXPECT_EQ(good("hint1").getAmount(), 3u);
    EXPECT_EQ(mana().getAmount(), 51u);

    // Mana spent while the box was open: nothing bought, the bank box instead.
    request("{\"commodity\":\"key\",\"qty\":2}");
    const size_t boxes = services.boxes.size();
    // 51 - 20 leaves 31, which no longer covers the 40 the box was opened for.
    mana().consume(20);
    answer("left");
    EXPECT_EQ(good("key").getAmount(), 2u);
    EXPECT_EQ(mana().getAmount(), 31u);
    ASSERT_EQ(services.boxes.size(), boxes + 1);
    EXPECT_EQ(MiniShop::tagKind(lastBox().tag), MiniShop::kBankTag);
    EXPECT_EQ(lastBox().text, "SHOP_NO_MANA");

    // A price raised while the box was open is the price paid.
    request("{\"commodity\":\"key\",\"qty\":1}"); // 20 mana
    // One key now costs 90 ÷ 3 = 30 instead of 20, and 31 - 30 leaves 1.
    config().setUInt("price_test_good", 90);
    answer("left");
    EXPECT_EQ(mana().getAmount(), 1u);
    EXPECT_EQ(good("key").getAmount(), 3u);
}

TEST_F(MiniShopTest, RefusedRequests)
{
    mana().add(100, false);
    // A good whose price key holds no price (missing, blank, 0) is not
    // offered, and a box opened before its price went is answered with nothing.
    for (const char* price : {"", "0"}) {
        config().setString("price_test_none", price);
        request("{\"commodity\":\"dotted\"}");
    }
    config().setString("price_test_none", "30");
    request("{\"commodity\":\"dotted\",\"qty\":2}");
    // Exactly one box proves that the two requests in the loop opened none and that the one made
    // with a price of 30 did.
    ASSERT_EQ(services.boxes.size(), 1u);
    config().setString("price_test_none", "");
    answer("left");
    EXPECT_EQ(good("dotted").getAmount(), 0u);
    EXPECT_EQ(mana().getAmount(), 100u);
    // Drops the answered box, so that the emptiness checks below speak of the later requests
    // alone.
    services.boxes.clear();
    // In turn: a negative quantity, no good at all, an unknown good, a quantity without a good,
    // and dotted, whose price was blanked above.
    for (const char* json : {"{\"commodity\":\"key\",\"qty\":-2}", "{}", "{\"commodity\":\"gold\"}",
                             "{\"qty\":2}", "{\"commodity\":\"dotted\"}"})
        request(json);
    // Text data is not a request.
    sendNamedEvent("e_minishop", EventValue(), EventValue("{\"commodity\":\"key\"}"));
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(good("key").getAmount(), 0u);
    // Not listening while the screen is away.
    shop->didDisappear();
    request("{\"commodity\":\"key\"}");
    EXPECT_TRUE(services.boxes.empty());
}

// The good is bought in the ordinary way, with the listener in place beforehand to show that the
// purchase sends no "e_sm_changed_money".
TEST_F(MiniShopTest, LuckOnTheSlotMachineScreenOnly)
{
    MoneyEvents money;
    mana().add(500, false);
    request("{\"commodity\":\"luck\",\"qty\":1}");
    answer("left");
    EXPECT_TRUE(money.lines.empty());
    // Without an amount per purchase the unit price is 0: one hour for nothing.
    EXPECT_EQ(good("luck").getAmount(), 1u);
    EXPECT_EQ(mana().getAmount(), 500u);
}

// The box is kept by the test services and outlives the shop. Its answer must not reach the
// deleted shop, so neither mana nor keys may change.
TEST_F(MiniShopTest, DeletedWithItsScreenWhileItsBoxIsOpen)
{
    mana().add(100, false);
    request("{\"commodity\":\"key\",\"qty\":2}");
    shop.reset();
    answer("left");
    EXPECT_EQ(mana().getAmount(), 100u);
    EXPECT_EQ(good("key").getAmount(), 0u);
}

} // namespace
