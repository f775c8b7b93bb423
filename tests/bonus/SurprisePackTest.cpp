// The surprise chest good: one draw and grant per addition, the weighted and
// uniform draws, the day-5 fall-back, and a surprise pack that lists the
// surprise chest itself.
#include "BonusTestSupport.h"

#include "bonus/CommodityBonuspack.h"
#include "bonus/ShopBonusMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace bonustest;

namespace {

const std::string kSurpriseGood = "<Commodity name=\"bonuspack\" icon=\"icons/mana.png\"/>";

// Holds one environment per test. The packs differ from test to test, so a test calls start()
// itself, and surprise stays null until then. The pointer is borrowed from env, which must outlive
// its use.
class SurprisePackTest : public ::testing::Test {
protected:
    void start(const std::string& packs)
    {
        // Goods and layout are written before env.start(), so that the started environment finds
        // them.
        env.writeGoods(kGoods + kSurpriseGood + packs);
        env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, "<Dialog name=\"b\"><Button name=\"middle\"/></Dialog>");
        env.start();
        ASSERT_NE(env.checker(), nullptr);
        surprise = dynamic_cast<CommodityBonuspack*>(&env.good("bonuspack"));
        ASSERT_NE(surprise, nullptr);
    }

    BonusEnvironment env;
    CommodityBonuspack* surprise = nullptr;
};

TEST_F(SurprisePackTest, AddingAnyAmountGrantsOnePackAndKeepsNothing)
{
    start("<BonusPack name=\"surprise_chest_a\" chance=\"1\"><Commodity name=\"mana\" amount=\"40\"/></BonusPack>");
    uint64_t before = env.good("mana").getAmount();
    // The 5 is no multiplier: with a single candidate of 40 mana the balance rises by 40, not by
    // 200, and one reward box is counted.
    surprise->add(5, true);
    EXPECT_EQ(env.good("mana").getAmount(), before + 40);
    EXPECT_EQ(env.checker()->getRewardBoxCount(), 1u);
    EXPECT_EQ(env.pack("surprise_chest_a").stat, "commodity_random_bonuspack");
    ASSERT_NE(surprise->getLastDrawn(), nullptr);
    EXPECT_EQ(surprise->getLastDrawn()->name, "surprise_chest_a");

    // The good holds no stock of its own, so consuming 3 leaves its amount at 0 and must not take
    // back the mana already granted.
    surprise->consume(3);
    EXPECT_EQ(surprise->getAmount(), 0u);
    EXPECT_EQ(env.good("mana").getAmount(), before + 40);
    // Both start at values other than the expected 1 and 0, so the checks below prove that
    // getTradeTerms writes them.
    float factor = 0.0f;
    uint64_t unit = 9;
    EXPECT_EQ(surprise->getTradeTerms(factor, unit), CommodityTradeMode::Buy);
    EXPECT_FLOAT_EQ(factor, 1.0f);
    EXPECT_EQ(unit, 0u);
}

// The pick is the first entry whose running total reaches r, with a negative chance counted as 0.
// For {3, 3, 4} the totals are 3, 6 and 10, so r 3 picks index 0, r 4 index 1 and r 9 index 2. An
// r of 0 is reached at once, even by a first entry of chance 0. When no total reaches r, as with
// {-5, -1} and r 3, index 0 is the answer.
TEST(SurprisePickTest, WeightedPickFollowsTheRunningTotal)
{
    struct Case {
        std::vector<int64_t> chances;
        uint64_t r;
        size_t picked;
    };
    const Case cases[] = {
        {{0, 10}, 0, 0},  {{0, 10}, 1, 1},  {{0, 10}, 9, 1},  {{3, 3, 4}, 3, 0}, {{3, 3, 4}, 4, 1},
        {{3, 3, 4}, 9, 2}, {{-5, 2}, 0, 0}, {{-5, 2}, 1, 1}, {{-5, -1}, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommodityBonuspack::pickWeighted(c.chances, c.r), c.picked) << c.r;
}

TEST_F(SurprisePackTest, ChancesOfZeroDrawUniformly)
{
    start("<BonusPack name=\"surprise_chest_a\" chance=\"0\"><Commodity name=\"mana\" amount=\"1\"/></BonusPack>"
          "<BonusPack name=\"surprise_chest_b\" chance=\"-3\"><Commodity name=\"mana\" amount=\"2\"/></BonusPack>"
          "<BonusPack name=\"surprise_chest_c\" chance=\"0\"><Commodity name=\"mana\" amount=\"3\"/></BonusPack>");
    // The fixed seed makes the std::rand sequence repeatable. With three equally likely packs, 60
    // draws miss one of them with a probability below one in a billion, whereas a weighted pick
    // over these chances would give the first pack every time.
    std::srand(7);
    std::set<std::string> drawn;
    for (int i = 0; i < 60; ++i) {
        surprise->add(1, false);
        drawn.insert(surprise->getLastDrawn()->name);
    }
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(SurprisePackTest, WithoutCandidatesADayFivePackWithoutManaIsDrawn)
{
    // Each of the first two packs fails one condition: mana_day5 has mana in its name and
    // hints_day7 has the wrong day. Their higher chance of 50 must not help them. The checks look
    // at name and day rather than for hints_day5, because the shared goods bring a day5_pack as
    // well.
    start("<BonusPack name=\"mana_day5\" day=\"5\" chance=\"50\"><Commodity name=\"mana\" amount=\"9\"/></BonusPack>"
          "<BonusPack name=\"hints_day7\" day=\"7\" chance=\"50\"><Commodity name=\"hint1\" amount=\"2\"/></BonusPack>"
          "<BonusPack name=\"hints_day5\" day=\"5\" chance=\"5\"><Commodity name=\"hint1\" amount=\"2\"/></BonusPack>");
    for (int i = 0; i < 10; ++i) {
        surprise->add(1, false);
        ASSERT_NE(surprise->getLastDrawn(), nullptr);
        EXPECT_EQ(surprise->getLastDrawn()->name.find("mana"), std::string::npos);
        EXPECT_EQ(surprise->getLastDrawn()->day, 5);
    }
}

TEST_F(SurprisePackTest, NothingToDrawGrantsNothing)
{
    env.writeGoods(kGoods + kSurpriseGood);
    env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, "<Dialog name=\"b\"/>");
    env.start();
    auto* good = dynamic_cast<CommodityBonuspack*>(&env.good("bonuspack"));
    ASSERT_NE(good, nullptr);
    // Only day-5 packs with mana in their names: no candidate at all.
    env.registry().removeBonusPack("day5_pack");
    good->add(1, false);
    // With nothing drawn the pointer stays null, so code that reads the drawn pack's name or day
    // has to check it first.
    EXPECT_EQ(good->getLastDrawn(), nullptr);
    EXPECT_EQ(env.checker()->getRewardBoxCount(), 0u);
}

TEST_F(SurprisePackTest, APackListingTheSurpriseChestGrantsOnceAndReturns)
{
    // The only candidate contains the good that draws it. Without a guard, granting the inner
    // bonuspack would draw this same pack again, without end. With it the inner addition does
    // nothing: 5 mana and one box.
    start("<BonusPack name=\"surprise_chest_loop\" chance=\"1\"><Commodity name=\"mana\" amount=\"5\"/>"
          "<Commodity name=\"bonuspack\" amount=\"1\"/></BonusPack>");
    uint64_t before = env.good("mana").getAmount();
    surprise->add(1, false);
    EXPECT_EQ(env.good("mana").getAmount(), before + 5);
    EXPECT_EQ(env.checker()->getRewardBoxCount(), 1u);
    // The guard is released: the next addition grants again.
    surprise->add(1, false);
    EXPECT_EQ(env.good("mana").getAmount(), before + 10);
}

} // namespace
