/*
 * Drives the bonus pack handler directly, without a purchase manager or store, and checks what a
 * product's JSON in the configuration does to the goods, message boxes, events and flags. Each
 * test writes that JSON under a key first, then builds a handler on the key, so the order of the
 * two matters. The last test leaves the handler aside and checks the spending rule, including the
 * flag that an unlimited mana purchase sets.
 */
#include "shop/InAppTestSupport.h"

#include "shop/InAppHandlerBonusPack.h"
#include "shop/SpendCommodity.h"

#include <gtest/gtest.h>

namespace {

class InAppHandlerTest : public inapptest::InAppTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it installs the recording services and the bonus checker
        // through which the packs are granted.
        InAppTest::SetUp();
        // "mana_unlimited" holds no goods, so whatever its delivery changes comes from the handler
        // and not from pack contents.
        loadGoods("<Commodity name=\"mana\"/><Commodity name=\"hint1\"/><Commodity name=\"hint2\"/>"
                  "<BonusPack name=\"starterKit\"><Commodity name=\"mana\" amount=\"500\"/>"
                  "<Commodity name=\"hint1\" amount=\"3\"/></BonusPack>"
                  "<BonusPack name=\"starterKitBonus\"><Commodity name=\"hint2\" amount=\"2\"/></BonusPack>"
                  "<BonusPack name=\"tagged\" stat=\"own\"><Commodity name=\"mana\" amount=\"10\"/></BonusPack>"
                  "<BonusPack name=\"mana_unlimited\"/>");
    }
    bool deliver(const std::string& key, const std::string& storeId)
    {
        // A new handler for every call, so a changed configuration text under the same key counts.
        // "R" stands in as the receipt.
        return InAppHandlerBonusPack(key).deliver(storeId, "R");
    }
};

TEST_F(InAppHandlerTest, PacksAndExtraPacks)
{
    struct Case {
        const char* json;
        const char* storeId;
        uint64_t mana;
        uint64_t hint2;
        size_t boxes;
        bool settled;  // false: the purchase stays open for mended data
    };
    // The end time is inclusive: at exactly kNow the bonus pack is still given, one second earlier
    // only the base pack is.
    const std::string end = std::to_string(kNow);
    const std::string before = std::to_string(kNow - 1);
    // Left without its closing brace so that a case can append "bonusEndTime" or just close it.
    const std::string kit = R"({"id":"inappStarterKit","what":"starterKit","bonus":"starterKitBonus")";
    // For "fortumo" the amount comes from the store id: "fortumo_250" gives 250 mana, an id
    // without a number gives nothing and shows no box yet is settled, and a number too large is
    // held at 2147483647.
    const std::vector<std::pair<std::string, Case>> cases = {
        {kit + "}", {"", "inappStarterKit", 500, 2, 1, true}},
        {kit + R"(,"bonusEndTime":)" + end + "}", {"", "inappStarterKit", 500, 2, 1, true}},
        {kit + R"(,"bonusEndTime":)" + before + "}", {"", "inappStarterKit", 500, 0, 1, true}},
        {R"({"id":"fortumo_250","what":"fortumo"})", {"", "fortumo_250", 250, 0, 1, true}},
        {R"({"id":"fortumo","what":"fortumo"})", {"", "fortumo", 0, 0, 0, true}},
        {R"({"id":"fortumo_99999999999999","what":"fortumo"})",
         {"", "fortumo_99999999999999", 2147483647, 0, 1, true}},
        {R"({"id":"x","what":"no_such_pack"})", {"", "x", 0, 0, 0, false}},
        {"", {"", "x", 0, 0, 0, false}},
    };
    for (const auto& [json, c] : cases) {
        SCOPED_TRACE(json);
        // Emptied before each case, so the expected figures are that case's own grant and not a
        // running total.
        good("mana").consume(good("mana").getAmount());
        good("hint2").consume(good("hint2").getAmount());
        services.boxes.clear();
        config().setString("inappProduct", json);
        EXPECT_EQ(deliver("inappProduct", c.storeId), c.settled);
        EXPECT_EQ(good("mana").getPaid(), c.mana);
        EXPECT_EQ(good("hint2").getPaid(), c.hint2);
        EXPECT_EQ(services.boxes.size(), c.boxes);
    }
    // The tags the handler writes stay on the registered packs; a tag of its own stays.
    EXPECT_EQ(registry().getBonusPack("starterKit")->stat, "in_app_handler_bonus_base");
    EXPECT_EQ(registry().getBonusPack("starterKitBonus")->stat, "in_app_handler_bonus");
    config().setString("inappTagged", R"({"id":"t","what":"tagged"})");
    deliver("inappTagged", "t");
    EXPECT_EQ(registry().getBonusPack("tagged")->stat, "own");
}

TEST_F(InAppHandlerTest, UnlimitedManaSetsItsFlag)
{
    config().setString("inapp8", R"({"id":"mana_unlimited_sale","what":"mana_unlimited","consumable":false})");
    deliver("inapp8", "mana_unlimited_sale");
    EXPECT_TRUE(config().getBool("mana_unlimited_purchased"));
    std::vector<std::string> events = purchaseEvents.take();
    EXPECT_EQ(events, std::vector<std::string>{"update_mana_widget"});
    EXPECT_EQ(services.boxes, std::vector<std::string>{"SHOP_INAPP_SUCCESS_MESSAGE"});
}

TEST_F(InAppHandlerTest, Consumability)
{
    // A missing or empty "consumable", or no product text at all, counts as consumable; of the
    // values given here, only true does so too, while null, 1 and "no" do not.
    const std::pair<const char*, bool> cases[] = {
        {R"({"id":"a","consumable":false})", false}, {R"({"id":"a","consumable":"no"})", false},
        {R"({"id":"a","consumable":null})", false},  {R"({"id":"a","consumable":1})", false},
        {R"({"id":"a","consumable":true})", true},   {R"({"id":"a","consumable":""})", true},
        {R"({"id":"a"})", true},                     {"", true},
    };
    for (const auto& [json, consumable] : cases) {
        config().setString("inappC", json);
        EXPECT_EQ(InAppHandlerBonusPack("inappC").isConsumable(), consumable) << json;
    }
}

TEST_F(InAppHandlerTest, SpendingChecksTheAmount)
{
    good("mana").consume(good("mana").getAmount());
    good("hint1").consume(good("hint1").getAmount());
    good("mana").add(100, false);
    EXPECT_FALSE(spendCommodity(nullptr, 1));
    // One more than the balance is refused whole: the 100 stay untouched, and spending exactly 100
    // then succeeds.
    EXPECT_FALSE(spendCommodity(&good("mana"), 101));
    EXPECT_EQ(good("mana").getAmount(), 100u);
    EXPECT_TRUE(spendCommodity(&good("mana"), 100));
    EXPECT_EQ(good("mana").getAmount(), 0u);
    config().setBool("mana_unlimited_purchased", true);
    // Drops the events of the spending above, so the check below sees only those of the unlimited
    // one.
    events.take();
    // With the flag set, 500 can be spent from a balance of 0, which stays at 0 and does not wrap
    // below it.
    EXPECT_TRUE(spendCommodity(&good("mana"), 500));
    EXPECT_EQ(good("mana").getAmount(), 0u);
    EXPECT_FALSE(events.take().empty()) << "the good still sends its events";
    // Unlimited mana lets only mana through.
    EXPECT_FALSE(spendCommodity(&good("hint1"), 1));
}

} // namespace
