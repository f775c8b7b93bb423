// The artifact hint goods: start amounts, spending order, and no recharge.
#include "../menus/MenusTestSupport.h"

#include "core/Config.h"
#include "menus/NotificationMng.h"
#include "model/GameClock.h"
#include "modes/CommodityArtHintBase.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"

#include <gtest/gtest.h>

namespace {

// The fixture loads the three hint goods into the bench's commodity manager, and each test looks
// them up by name. A good's amount is the sum of a free and a paid part held in the config. The
// set and parts helpers go straight to those two entries, so a test can start from any split and
// see which part a call changed.
class ArtifactHintGoodsTest : public ::testing::Test {
protected:
    ArtifactHintGoodsTest() : bench({"hint_recharged"})
    {
        bench.app().getCommodityManager()->loadFile(bench.env.dir().write(
            "goods.xml", "<Commodities><Commodity name=\"ha_fifty_fifty\"/><Commodity name=\"ha_show_group\"/>"
                         "<Commodity name=\"ha_show_ele\"/></Commodities>"));
    }
    // The cast gives null for a good built as another class as well as for a missing one, so tests
    // check the result before they use it.
    CommodityArtHintBase* good(const char* name)
    {
        return dynamic_cast<CommodityArtHintBase*>(bench.app().getCommodity(name));
    }
    void set(CommodityArtHintBase* good, uint64_t free, uint64_t paid)
    {
        bench.config().setUInt(good->getFreeKey(), free);
        bench.config().setUInt(good->getPaidKey(), paid);
    }
    std::pair<uint64_t, uint64_t> parts(CommodityArtHintBase* good)
    {
        return {bench.config().getUInt(good->getFreeKey()), bench.config().getUInt(good->getPaidKey())};
    }

    menustest::Bench bench;
};

TEST_F(ArtifactHintGoodsTest, ANewPlayerHoldsTheStartAmounts)
{
    ASSERT_NE(good("ha_fifty_fifty"), nullptr);
    ASSERT_NE(good("ha_show_group"), nullptr);
    ASSERT_NE(good("ha_show_ele"), nullptr);
    EXPECT_EQ(good("ha_fifty_fifty")->getAmount(), 6u);
    EXPECT_EQ(good("ha_show_group")->getAmount(), 8u);
    EXPECT_EQ(good("ha_show_ele")->getAmount(), 4u);
}

TEST_F(ArtifactHintGoodsTest, SpendingTakesTheFreePartFirst)
{
    CommodityArtHintBase* ele = good("ha_show_ele");
    ASSERT_NE(ele, nullptr);
    EXPECT_EQ(parts(ele), std::make_pair(uint64_t{1}, uint64_t{3}));
    ele->consume(1);
    EXPECT_EQ(parts(ele), std::make_pair(uint64_t{0}, uint64_t{3}));
    ele->consume(1);
    EXPECT_EQ(parts(ele), std::make_pair(uint64_t{0}, uint64_t{2}));
    set(ele, 1, 3);
    // One call spans both parts: the free 1 goes first and the paid 3 cover the rest.
    ele->consume(4);
    EXPECT_EQ(parts(ele), std::make_pair(uint64_t{0}, uint64_t{0}));
}

TEST_F(ArtifactHintGoodsTest, AnEmptyGoodNeverRecharges)
{
    for (const char* name : {"ha_fifty_fifty", "ha_show_group", "ha_show_ele"}) {
        CommodityArtHintBase* hint = good(name);
        ASSERT_NE(hint, nullptr);
        set(hint, 0, 0);
        EXPECT_FALSE(hint->isRecharging()) << name;
        bench.clearTrace();
        // The clock steps from 0 to 1000000 past its base, and both the good and the manager are
        // updated at each step, so a recharge driven by either would show.
        for (int64_t t = 0; t <= 1000000; t += 1000) {
            GameClock::fix(1700000000 + t);
            hint->update(JTime::fromMilliseconds(20));
            bench.app().getCommodityManager()->update(JTime::fromMilliseconds(20));
        }
        // The fixed clock is global and would otherwise carry over into later tests.
        GameClock::release();
        EXPECT_EQ(hint->getAmount(), 0u) << name;
        EXPECT_EQ(bench.config().getUInt(hint->getRechargeKey()), 0u) << name;
        EXPECT_TRUE(bench.trace("sound").empty()) << name;
    }
    if (NotificationMng* log = bench.app().getNotificationMng()) {
        EXPECT_TRUE(log->getNotifications().empty());
    }
}

} // namespace
