// The goods registry: which files and names make goods, the packs of the files
// and of the configuration, the weighted draw, shared pack handles and the
// amounts as JSON.
#include "GoodsTestSupport.h"

#include "core/Factory.h"
#include "math/ofMath.h"
#include "shop/CommodityDisableRepetitions.h"
#include "shop/CommodityDisableRepetitionsFrame.h"
#include "shop/CommodityFrameDotted.h"
#include "shop/CommodityFrameGray.h"
#include "shop/CommodityHint1.h"
#include "shop/CommodityHint2.h"
#include "shop/CommodityHint3.h"
#include "shop/CommodityInfo.h"
#include "shop/CommodityLight1.h"
#include "shop/CommodityLight2.h"
#include "shop/CommodityLight3.h"
#include "shop/CommodityMana.h"
#include "shop/CommodityNoAds.h"

#include <typeinfo>

namespace {

using goodstest::GoodsTest;

// Fixture for the registry tests. loadPacks() turns short pack descriptions into a goods file and
// leaves just those packs registered, and draw() then counts the winners, so a test can state
// weights and results side by side.
class CommodityRegistryTest : public GoodsTest {
protected:
    // Packs named "name:day:chance", each giving one mana, written to the
    // commodities file alone.
    void loadPacks(const std::vector<std::string>& packs)
    {
        // The good has to be declared as well, because a pack item naming an unknown good is
        // dropped.
        std::string elements = "<Commodity name=\"mana\"/>";
        for (const std::string& pack : packs) {
            // Splits at the two colons: for "day4:4:5" first is 4 and second is 6, giving the name
            // "day4", the day "4" and the chance "5". A description with fewer colons would be cut
            // wrongly, so callers must give both.
            size_t first = pack.find(':');
            size_t second = pack.find(':', first + 1);
            elements += "<BonusPack name=\"" + pack.substr(0, first) + "\" day=\"" +
                        pack.substr(first + 1, second - first - 1) + "\" chance=\"" + pack.substr(second + 1) +
                        "\"><Commodity name=\"mana\" amount=\"1\"/></BonusPack>";
        }
        // Loading the folder also registers the packs saved in the configuration. The saved value
        // and its default are both replaced before the load, or the default day-1 pack would join
        // the day-1 draws and shift their shares.
        config().erase("bonus_pack_1");
        config().setDefaultString("bonus_pack_1", "");
        loadGoods(elements);
        // A saved pack that can't be parsed still registers, under an empty name, so what is left
        // of it is taken out after the load.
        registry().removeBonusPack("");
    }
    // How often each name wins in `draws` seeded draws.
    std::map<std::string, int> draw(int day, bool excludeMana, int draws)
    {
        // Reseeding on each call makes the counts repeatable and independent of the draws made
        // before.
        ofSeedRandom(12345);
        std::map<std::string, int> wins;
        for (int i = 0; i < draws; ++i) {
            CommodityManager::PackPtr pack = registry().pickRandomBonusPack(day, excludeMana);
            // A draw without a winner is counted under "null", so tests can compare it like a
            // name.
            ++wins[pack != nullptr ? pack->name : std::string("null")];
        }
        return wins;
    }
};

} // namespace

TEST_F(CommodityRegistryTest, FilesAndNamesThatMakeGoods)
{
    data.write("shop/commodities.xml",
               "<Commodities>"
               "<Commodity name=\"hint1\" icon=\"shop/h1.png\" price=\"price_shop_hint1\" amount=\"3\"/>"
               "<Commodity name=\"InAppWidget\"/><Commodity name=\"bonus_subscribe\"/><Commodity name=\"gold\"/>"
               "<Commodity name=\"\"/><Commodity name=\"HINT1\"/><Commodity name=\"mana\"/>"
               "<BonusPack name=\"mixed\" day=\"2\" chance=\"4\" consumable=\"true\">"
               "<Commodity name=\"hint1\" amount=\"2\" show_amount=\"0\"/><Commodity name=\"gold\" amount=\"9\"/>"
               "<Commodity name=\"mana\" amount=\"0\"/><Commodity name=\"mana\" amount=\"-5\"/>"
               "<Commodity name=\"mana\" amount=\"7\"/></BonusPack>"
               "</Commodities>");
    // Loaded after commodities.xml: its second hint1 must not replace the first one's icon, while
    // its hint2 and its pack are still added.
    data.write("shop/event_commodities.xml", "<Commodities><Commodity name=\"hint1\" icon=\"other.png\"/>"
                                             "<Commodity name=\"hint2\"/><BonusPack name=\"event\" day=\"0\"/>"
                                             "</Commodities>");
    // A leading dot, nothing before the underscore and an upper-case extension each keep a file
    // from being read. If one were read, "dotted" would turn up in the list of names below.
    for (const char* ignored : {".hidden_commodities.xml", "_commodities.xml", "x_commodities.XML"})
        data.write(std::string("shop/") + ignored, "<Commodities><Commodity name=\"dotted\"/></Commodities>");
    // Cut off in the middle of an element. It must add no "gray" and must not stop the other files
    // or the saved packs from loading.
    data.write("shop/broken_commodities.xml", "<Commodities><Commodity name=\"gray\"");
    // needApply is the number 1 here, not the literal true, and consumable is left out, to check
    // how each of these reads.
    config().setString("bonus_pack_2", "{ \"name\": \"saved\", \"day\": 3, \"needApply\": 1, \"items\": "
                                       "[ { \"name\": \"hint2\", \"amount\": 4 } ] }");
    config().setString("bonus_pack_3", "not json at all");
    registry().loadFolder(data.file("shop"));

    std::vector<std::string> names;
    for (const auto& [name, good] : registry().getGoods())
        names.push_back(name);
    // Comparing the whole list also proves what is absent: InAppWidget, bonus_subscribe, gold and
    // the empty name make no good. Upper case sorts before lower case, which puts "HINT1" first.
    EXPECT_EQ(names, (std::vector<std::string>{"HINT1", "hint1", "hint2", "mana"}));
    EXPECT_EQ(typeid(good("HINT1")), typeid(CommodityHint1)) << "factory names ignore case";
    EXPECT_NE(registry().get("hint1"), registry().get("HINT1")) << "registry names do not";
    EXPECT_EQ(registry().get("Mana"), nullptr);
    const CommodityInfo& info = good("hint1").getInfo();
    EXPECT_EQ(info.getIcon(), "shop/h1.png") << "the first file wins";
    EXPECT_EQ(info.getAmount(), 3);
    // The price attribute holds a configuration key, and 150 is the number found under it.
    EXPECT_EQ(info.getPrice(), 150u);
    EXPECT_EQ(app.getCommodity("hint2"), registry().get("hint2"));

    CommodityManager::PackPtr mixed = registry().getBonusPack("mixed");
    ASSERT_NE(mixed, nullptr);
    // Of five items, gold 9 and mana 0 go, which leaves hint1 2, mana -5 and mana 7 in file order.
    ASSERT_EQ(mixed->items.size(), 3u) << "the unknown good and the amount 0 are dropped";
    EXPECT_EQ(mixed->items[0].commodity, registry().get("hint1"));
    EXPECT_FALSE(mixed->items[0].showAmount);
    EXPECT_EQ(mixed->items[1].amount, -5);
    // With -5 and 7 in the pack, a sum would give 2; getAmount() stops at the first match instead.
    EXPECT_EQ(mixed->getAmount("mana"), -5) << "the first item of the good";
    EXPECT_EQ(mixed->getAmount("gold"), 0);
    EXPECT_FALSE(mixed->consumable) << "\"true\" is no number";
    EXPECT_TRUE(mixed->needApply);
    EXPECT_NE(registry().getBonusPack("event"), nullptr);

    CommodityManager::PackPtr daily = registry().getBonusPack("day1_pack1");
    ASSERT_NE(daily, nullptr) << "the default saved pack";
    EXPECT_EQ(daily->day, 1);
    EXPECT_EQ(daily->getAmount("hint1"), 2);
    CommodityManager::PackPtr saved = registry().getBonusPack("saved");
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->needApply) << "only the literal true is true";
    EXPECT_TRUE(saved->consumable) << "missing reads true";
    EXPECT_EQ(saved->getAmount("hint2"), 4);
    CommodityManager::PackPtr broken = registry().getBonusPack("");
    ASSERT_NE(broken, nullptr) << "an unparsable saved pack registers with defaults";
    EXPECT_TRUE(broken->items.empty());
    EXPECT_TRUE(broken->needApply);

    std::vector<CommodityManager::PackPtr> found;
    // Only "day1_pack1" starts with "day" among the packs registered here; "mixed", "event" and
    // "saved" must stay out.
    EXPECT_TRUE(registry().findBonusPacksByPrefix("day", found));
    EXPECT_EQ(found.size(), 1u);
    EXPECT_FALSE(registry().findBonusPacksByPrefix("zzz", found));
}

TEST_F(CommodityRegistryTest, AmountsAsJsonAreExact)
{
    loadGoods("<Commodity name=\"mana\"/><Commodity name=\"hint3\"/><Commodity name=\"hint1\"/>"
              "<Commodity name=\"hint2\"/><Commodity name=\"gray\"/><Commodity name=\"dotted\"/>");
    // The names come out sorted, although the file lists mana first and dotted last.
    EXPECT_EQ(registry().amountsToJson(),
              "{ \"dotted\" : 0, \"gray\" : 0, \"hint1\" : 5, \"hint2\" : 3, \"hint3\" : 1, \"mana\" : 500 }");
    // 3000000000 is too large for a signed 32-bit number, and 18446744073709551615 is the largest
    // 64-bit unsigned one. Going through a signed type or a double on the way to the text would
    // change the digits.
    config().setUInt("initgame_params_hint2", 3000000000u);
    config().setString("initgame_params_mana", "18446744073709551615");
    EXPECT_EQ(registry().amountsToJson(), "{ \"dotted\" : 0, \"gray\" : 0, \"hint1\" : 5, \"hint2\" : 3000000000, "
                                          "\"hint3\" : 1, \"mana\" : 18446744073709551615 }");
}

TEST_F(CommodityRegistryTest, WeightedDraws)
{
    // Days 1 to 5 each hold a different case, so one load serves all the draws below. The two
    // day-5 packs have equal chances and differ only in name.
    loadPacks({"one:1:1", "three:1:3", "zero:2:0", "negative:3:-3", "positive:3:2", "day4:4:5", "day5a:5:1",
               "day5_mana:5:1"});
    std::map<std::string, int> wins = draw(1, false, 10000);
    EXPECT_EQ(wins.size(), 2u);
    // The day-1 chances add up to 1 + 3 = 4, so the shares are 1/4 and 3/4. Over 10000 draws the
    // standard deviation of a share is about 0.004, well within the 0.02 allowed.
    EXPECT_NEAR(wins["one"] / 10000.0, 0.25, 0.02);
    EXPECT_NEAR(wins["three"] / 10000.0, 0.75, 0.02);

    EXPECT_EQ(draw(2, false, 50), (std::map<std::string, int>{{"null", 50}})) << "chances of 0 give nothing";
    // Adding -3 and 2 would give a total of -1 and no winner; the negative chance has to be left
    // out of the total as well as of the win.
    EXPECT_EQ(draw(3, false, 200), (std::map<std::string, int>{{"positive", 200}})) << "a negative chance never wins";
    // Day 7 has no packs of its own and draws from those of day 5; the size of 2 shows that the
    // day-4 pack, despite its chance of 5, stays out.
    std::map<std::string, int> late = draw(7, false, 400);
    EXPECT_EQ(late.size(), 2u);
    EXPECT_GT(late["day5a"], 0);
    EXPECT_GT(late["day5_mana"], 0);
    // Each pack here gives one mana, day5a included, so the exclusion can't go by the items: it is
    // the name "day5_mana" that drops out.
    EXPECT_EQ(draw(7, true, 200), (std::map<std::string, int>{{"day5a", 200}}));
    EXPECT_EQ(draw(6, true, 1), (std::map<std::string, int>{{"day5a", 1}}));

    // The surprise pack draws anew among the day-5 packs without mana.
    CommodityManager::PackPtr surprise = registry().getBonusPack("bonuspack");
    ASSERT_NE(surprise, nullptr);
    EXPECT_EQ(surprise->name, "day5a");
    registry().removeBonusPack("day5a");
    // With day5a gone, only day5_mana is left for day 5, and the surprise draw leaves that out, so
    // there is nothing to return.
    EXPECT_EQ(registry().getBonusPack("bonuspack"), nullptr);
    EXPECT_EQ(registry().getBonusPack("missing"), nullptr);
}

// Packs are handed out as shared pointers: replacing or removing one changes what the registry
// finds by name, but not the pack a caller already holds.
TEST_F(CommodityRegistryTest, PackHandlesOutliveReplacementAndRemoval)
{
    loadGoods("<Commodity name=\"mana\"/>");
    CommodityManager::PackPtr held =
        registry().addBonusPackFromJson("{ \"name\": \"offer\", \"items\": [ { \"name\": \"mana\", \"amount\": 10 } ] }");
    CommodityManager::PackPtr looked = registry().getBonusPack("offer");
    EXPECT_EQ(held, looked);
    // Adding under a name already in use registers a new pack object and leaves the old one
    // unedited, which is why the earlier handle still reads 10 at the end.
    CommodityManager::PackPtr replacement =
        registry().addBonusPackFromJson("{ \"name\": \"offer\", \"items\": [ { \"name\": \"mana\", \"amount\": 20 } ] }");
    EXPECT_EQ(registry().getBonusPack("offer"), replacement);
    registry().removeBonusPack("offer");
    // Removing a name that is already gone does nothing.
    registry().removeBonusPack("offer");
    EXPECT_EQ(registry().getBonusPack("offer"), nullptr);
    // Still readable (the sanitizer would see a freed pack).
    EXPECT_EQ(looked->name, "offer");
    EXPECT_EQ(looked->getAmount("mana"), 10);
    EXPECT_EQ(replacement->getAmount("mana"), 20);

    // A copy shares the goods.
    BonusPack copy = *replacement;
    EXPECT_EQ(copy.items[0].commodity, registry().get("mana"));
}

TEST_F(CommodityRegistryTest, FactoryNamesOfTheGoods)
{
    struct Case {
        const char* name;
        // Held by reference because type_info objects can't be copied.
        const std::type_info& type;
    };
    const Case cases[] = {
        {"mana", typeid(CommodityMana)},
        {"MANA", typeid(CommodityMana)},
        {"hint2", typeid(CommodityHint2)},
        {"hint3", typeid(CommodityHint3)},
        {"dotted", typeid(CommodityFrameDotted)},
        {"gray", typeid(CommodityFrameGray)},
        {"disable_repetitions", typeid(CommodityDisableRepetitions)},
        {"disable_repetitions_frame", typeid(CommodityDisableRepetitionsFrame)},
        {"light1", typeid(CommodityLight1)},
        {"light2", typeid(CommodityLight2)},
        {"light3", typeid(CommodityLight3)},
        {"noads_com", typeid(CommodityNoAds)},
    };
    for (const Case& c : cases) {
        // createGood() is static, so the names are checked without any file having been loaded.
        std::unique_ptr<Commodity> made = CommodityManager::createGood(c.name);
        ASSERT_NE(made, nullptr) << c.name;
        // typeid on the dereferenced pointer gives the class of the object itself, not the
        // Commodity base it is returned as.
        EXPECT_EQ(typeid(*made), c.type) << c.name;
    }
    for (const char* name : {"gold", "bonus_subscribe", "InAppWidget", ""})
        EXPECT_EQ(CommodityManager::createGood(name), nullptr) << name;
}
