// Bonus packs written as JSON and read back, and granted: negative amounts
// take the magnitude away (never below 0), positive ones add to the paid or
// free part, one change event per item.
#include "BonusTestSupport.h"

#include "core/Json.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

using namespace bonustest;

namespace {

// Goods are loaded before each test because pack items are expected to resolve to registered
// Commodity objects: the tests compare addresses, not names. No screens are set up, as packs need
// only the configuration and the registry.
class BonusPackTest : public ::testing::Test {
protected:
    void SetUp() override { env.loadGoods(); }

    BonusPack fromXml(const std::string& xml)
    {
        // The document ends with this function, so the pack has to be filled before the return and
        // handed back by value.
        TiXmlDocument document;
        document.Parse(xml.c_str());
        BonusPack pack;
        pack.loadFromXml(document.RootElement());
        return pack;
    }

    BonusEnvironment env;
};

} // namespace

TEST_F(BonusPackTest, JsonKeepsTheMemberOrderAndReadsBackAllButConsumable)
{
    // consumable is "0" here, the opposite of the reader's default, so the check after the round
    // trip shows that the value was dropped. In the same way show_amount is "0" on one item only,
    // so both values of that flag are covered.
    BonusPack pack = fromXml("<BonusPack name=\"p1\" stat=\"s\" header=\"H\" day=\"3\" chance=\"7\" consumable=\"0\" "
                             "needApply=\"0\" text=\"T\"><Commodity name=\"mana\" amount=\"50\"/>"
                             "<Commodity name=\"hint1\" amount=\"2\" show_amount=\"0\"/></BonusPack>");
    ASSERT_EQ(pack.items.size(), 2u);
    const std::string json = pack.toJson();
    // The text is compared character for character, including the three spaces around item
    // members. A change in spacing or member order fails here even if the JSON still means the
    // same.
    EXPECT_EQ(json, "{ \"name\" : \"p1\", \"stat\" : \"s\", \"header\" : \"H\", \"day\" : 3, \"chance\" : 7, "
                    "\"needApply\" : false, \"text\" : \"T\", \"items\" : [ {   \"name\" : \"mana\",   \"amount\" : 50,   "
                    "\"showAmount\" : true }, {   \"name\" : \"hint1\",   \"amount\" : 2,   \"showAmount\" : false } ] }");
    EXPECT_EQ(json.find('\n'), std::string::npos);

    BonusPack back;
    back.loadFromJson(json);
    EXPECT_EQ(back.name, "p1");
    EXPECT_EQ(back.stat, "s");
    EXPECT_EQ(back.header, "H");
    EXPECT_EQ(back.day, 3);
    EXPECT_EQ(back.chance, 7);
    EXPECT_FALSE(back.needApply);
    EXPECT_EQ(back.text, "T");
    EXPECT_TRUE(back.consumable); // not written: the reader's default
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].commodity, &env.good("mana"));
    EXPECT_EQ(back.items[0].amount, 50);
    EXPECT_TRUE(back.items[0].showAmount);
    EXPECT_EQ(back.items[1].commodity, &env.good("hint1"));
    EXPECT_EQ(back.items[1].amount, 2);
    EXPECT_FALSE(back.items[1].showAmount);
    // Writing the pack again must give the same text, although consumable went from false to true,
    // since that member never reaches the JSON.
    EXPECT_EQ(back.toJson(), json);
}

TEST_F(BonusPackTest, DefaultPackAndTextsWithQuotesAndBackslashes)
{
    BonusPack empty;
    Json written(empty.toJson());
    for (const char* member : {"name", "stat", "header", "text"}) {
        EXPECT_EQ(written.get(member).type(), JSON_STRING) << member;
        EXPECT_EQ(written.get(member).asString(), "") << member;
    }
    // The fallback of -1 tells a written 0 from a missing member, which a fallback of 0 would
    // hide.
    EXPECT_EQ(written.get("day").asIntOr(-1), 0);
    EXPECT_EQ(written.get("chance").asIntOr(-1), 0);
    EXPECT_TRUE(written.get("needApply").asBool());
    EXPECT_TRUE(written.get("items").isArray());
    EXPECT_EQ(written.get("items").childCount(), 0);
    EXPECT_TRUE(written.get("consumable").isNull());

    BonusPack odd;
    odd.name = "say \"hi\" \\ back";
    // The header's characters are a, backslash, quote, b. With a backslash right before a quote,
    // escaping the quote alone would not read back correctly.
    odd.header = "a\\\"b";
    BonusPack back;
    back.loadFromJson(odd.toJson());
    EXPECT_EQ(back.name, odd.name);
    EXPECT_EQ(back.header, odd.header);
}

TEST_F(BonusPackTest, ApplyTakesNegativeAmountsAwayAndAddsPositiveOnesToTheChosenPart)
{
    struct Case {
        uint64_t freeBefore;
        int64_t amount;
        bool paid;
        uint64_t freeAfter;
        uint64_t paidAfter;
    };
    const Case cases[] = {
        {3, -5, false, 0, 0},  // never below 0
        {10, -5, false, 5, 0}, // the magnitude goes
        {10, -5, true, 5, 0},  // the paid flag does not matter for a take
        {4, 7, true, 4, 7},    // only the paid part grows
        {4, 7, false, 11, 0},
    };
    Commodity& mana = env.good("mana");
    for (const Case& c : cases) {
        // The same Commodity serves every case, so both its parts are emptied first. The fourth
        // case leaves 7 paid, and the fifth expects 0 paid.
        mana.consume(mana.getAmount());
        mana.add(c.freeBefore, false);
        BonusPack pack;
        pack.items.push_back(BonusPackItem{&mana, c.amount, true});
        pack.items.push_back(BonusPackItem{&env.good("hint1"), 1, true});
        // The log is created after the amounts are prepared, so the changes made by consume and
        // add are not counted.
        EventLog log({"commodity_cgf_changed"});
        pack.apply(c.paid);
        EXPECT_EQ(mana.getFree(), c.freeAfter) << c.freeBefore << " " << c.amount;
        EXPECT_EQ(mana.getPaid(), c.paidAfter) << c.freeBefore << " " << c.amount;
        // Two items give two events, even in the first case, where only 3 of the 5 can be taken.
        EXPECT_EQ(log.count("commodity_cgf_changed"), 2u);
    }
}
