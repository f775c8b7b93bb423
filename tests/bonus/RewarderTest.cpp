// The offer-wall reward record: what a stored value reads as and what a save
// writes.
#include "BonusTestSupport.h"

#include "bonus/Rewarder.h"

#include <gtest/gtest.h>

using namespace bonustest;

namespace {

struct LoadCase {
    const char* stored;
    bool active;
    int32_t amount;
    int32_t temp;
};

TEST(RewarderTest, LoadReadsTheStoredMembersOrKeepsTheMemoryCopy)
{
    BonusEnvironment env;
    env.loadGoods();
    const LoadCase cases[] = {
        {"", false, 0, 0},
        {"{}", false, 0, 0},
        {"not json", false, 0, 0},
        {"{\"active\":true,\"amount\":30}", true, 30, 0},
        {"{\"active\":1,\"amount\":5,\"temp\":7}", false, 5, 7},
        {"{\"active\":\"true\",\"amount\":\"9\",\"temp\":2}", false, 0, 2},
        // A pending credit reaches the player's balance: only a whole number
        // a balance holds counts (the reader wraps 2^32 + 100 to 100).
        {"{\"temp\":2147483647}", false, 0, 2147483647},
        {"{\"temp\":4294967396}", false, 0, 0},
        {"{\"amount\":-3,\"temp\":-500}", false, -3, 0},
        {"{\"temp\":1.5}", false, 0, 0},
    };
    for (const LoadCase& c : cases) {
        env.config().setString("wall_key", c.stored);
        Rewarder record;
        record.setConfigKey("wall_key");
        record.load();
        EXPECT_EQ(record.isActive(), c.active) << c.stored;
        EXPECT_EQ(record.getAmount(), c.amount) << c.stored;
        EXPECT_EQ(record.getTemp(), c.temp) << c.stored;
    }

    // A value without members leaves what is in memory.
    Rewarder record;
    record.setConfigKey("wall_key");
    record.setActive(true);
    record.setAmount(12);
    record.setTemp(3);
    env.config().setString("wall_key", "{}");
    record.load();
    EXPECT_TRUE(record.isActive());
    EXPECT_EQ(record.getAmount(), 12);
    EXPECT_EQ(record.getTemp(), 3);
}

TEST(RewarderTest, SaveWritesTheThreeMembersInOrderAndReadsBack)
{
    BonusEnvironment env;
    env.loadGoods();
    Rewarder record;
    record.setConfigKey("wall_key");
    record.setActive(true);
    record.setAmount(-4);
    record.setTemp(250);
    record.save();
    EXPECT_EQ(env.config().getString("wall_key"), "{ \"active\" : true, \"amount\" : -4, \"temp\" : 250 }");

    Rewarder again;
    again.setConfigKey("wall_key");
    again.load();
    EXPECT_TRUE(again.isActive());
    EXPECT_EQ(again.getAmount(), -4);
    EXPECT_EQ(again.getTemp(), 250);

    // A reset record forgets its key too: a save then goes under the empty key.
    again.reset();
    EXPECT_EQ(again.getConfigKey(), "");
    EXPECT_FALSE(again.isActive());
    EXPECT_EQ(again.getAmount(), 0);
    EXPECT_EQ(again.getTemp(), 0);
}

} // namespace
