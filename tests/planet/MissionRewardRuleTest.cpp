/*
 * Tests the bonus packs that are built for a target and a running number. makeRewardPack both
 * registers the pack with the world's goods and returns its name, so the tests look the pack up by
 * that name and compare its summed contents. An empty name means that nothing was registered.
 */
#include "PlanetTestSupport.h"

#include "bonus/BonusPack.h"
#include "planet/MissionRewardRule.h"
#include "shop/Commodity.h"

#include <gtest/gtest.h>

#include <map>

using planettest::PlanetWorld;

namespace {

std::map<std::string, int64_t> itemsOf(const BonusPack& pack)
{
    std::map<std::string, int64_t> items;
    // Amounts of the same commodity add up, and an item without a commodity is listed as "?"
    // rather than dereferenced.
    for (const BonusPackItem& item : pack.items)
        items[item.commodity != nullptr ? item.commodity->getName() : "?"] += item.amount;
    return items;
}

} // namespace

TEST(MissionRewardRule, PacksGrowByStepAndEveryFifthStepAddsHints)
{
    PlanetWorld world;
    // The mana fits 10 + 2 * (number / 6) in whole numbers: 5 gives 10, 6 gives 12 and 36 gives
    // 22. At 30 and 60 the quotient is 5 and 10, and the pack gains two hints and the p_extra
    // prefix.
    struct Case {
        int64_t number;
        const char* name;
        int64_t mana;
        int64_t hints;
    } cases[] = {
        {1, "p_bonus_Lava_1", 10, 0},         {5, "p_bonus_Lava_5", 10, 0},
        {6, "p_bonus_Lava_6", 12, 0},         {30, "p_extra_bonus_Lava_30", 20, 2},
        {60, "p_extra_bonus_Lava_60", 30, 2}, {36, "p_bonus_Lava_36", 22, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(MissionRewardRule::makeRewardPack("Lava", c.number), c.name);
        auto pack = world.goods().getBonusPack(c.name);
        ASSERT_NE(pack, nullptr);
        std::map<std::string, int64_t> expected{{"mana", c.mana}};
        // itemsOf has no entry for an absent item, so a zero entry here would make the maps
        // differ.
        if (c.hints != 0)
            expected["hint1"] = c.hints;
        EXPECT_EQ(itemsOf(*pack), expected);
    }
}

TEST(MissionRewardRule, NumberZeroRegistersNothing)
{
    PlanetWorld world;
    const size_t before = world.goods().getBonusPacks().size();
    EXPECT_EQ(MissionRewardRule::makeRewardPack("Lava", 0), "");
    EXPECT_EQ(world.goods().getBonusPacks().size(), before);
}

TEST(MissionRewardRule, QuotesAndBackslashesInTheTargetStayInTheName)
{
    PlanetWorld world;
    const std::string target = "Sa\"lt\\x";
    const std::string name = MissionRewardRule::makeRewardPack(target, 1);
    EXPECT_EQ(name, "p_bonus_" + target + "_1");
    auto pack = world.goods().getBonusPack(name);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->name, name);
    EXPECT_EQ(itemsOf(*pack), (std::map<std::string, int64_t>{{"mana", 10}}));
    // A name that tries to add members adds none.
    const std::string sneaky = "x\", \"items\": [{\"name\": \"mana\", \"amount\": -500}], \"y\": \"";
    auto other = world.goods().getBonusPack(MissionRewardRule::makeRewardPack(sneaky, 1));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(itemsOf(*other), (std::map<std::string, int64_t>{{"mana", 10}}));
}
