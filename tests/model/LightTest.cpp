#include "GameTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/EventNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts "pentagram_power_changed".
class PowerEvents : public EventCounter {
public:
    PowerEvents() : EventCounter(kPentagramPowerChanged) {}
};

// A light edition with the default costs: 10 for a new result, 0 for an opened
// one, at most 100.
class LightTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        device_->gameType = Device::GAME_TYPE_F2P;
        flow().load();
        flow().setCurrentGame("m1");
    }

    void setPower(uint64_t power, uint64_t timer)
    {
        config().setUInt(cfgkey::initgame_params_light_power, power);
        config().setUInt("light_timer", timer);
    }
    uint64_t power() { return config().getUInt(cfgkey::initgame_params_light_power); }
    uint64_t timer() { return config().getUInt("light_timer"); }
    void react(Game& game, const std::string& a, const std::string& b)
    {
        flow().react(pair(a, b), game.findReactionResult(pair(a, b)));
    }

    static ReactionResult results(std::initializer_list<std::string> names)
    {
        ReactionResult out;
        for (const std::string& name : names)
            out.insert(name);
        return out;
    }
};

} // namespace

TEST_F(LightTest, ReactionsChargeTheMainPackage)
{
    const uint64_t now = static_cast<uint64_t>(application_.getCurrentTime());
    struct Case {
        const char* what;
        uint64_t power;
        uint64_t timer;
        const char* a;
        const char* b;
        const char* result;
        uint64_t powerAfter;
        uint64_t timerAfter;
        bool ghost;
        uint64_t glowEnds;
    };
    const Case cases[] = {
        {"one new result", 15, 1000, "Fire", "Water", "Steam", 5, 1000, false, 0},
        {"short of light: a ghost", 5, 1000, "Water", "Water", "Sea", 0, 1000, true, 1},
        {"from full the timer starts", 100, 0, "Earth", "Fire", "Lava", 90, now, false, 1},
        {"spending again keeps the timer", 90, 500, "Fire", "Water", "Steam", 80, 500, false, 1},
        {"two new results and an opened one", 50, 500, "Air", "Earth", "Sea", 30, 500, false, 1},
        {"exactly enough", 10, 500, "Fire", "Water", "Steam", 0, 500, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flow().resetGame("m1");
        setPower(c.power, c.timer);
        PowerEvents events;
        react(game("m1"), c.a, c.b);
        EXPECT_EQ(power(), c.powerAfter);
        EXPECT_EQ(timer(), c.timerAfter);
        EXPECT_EQ(events.count, 1);
        const Game::ElementInfo* result = game("m1").findElement(c.result);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->isOpened());
        EXPECT_EQ(result->getGhostTime() != 0, c.ghost);
        EXPECT_EQ(config().getUInt("glow_end_count"), c.glowEnds);
    }
}

TEST_F(LightTest, ReactionCost)
{
    EXPECT_EQ(flow().getReactionCost(results({"Steam"})), 10u);
    EXPECT_EQ(flow().getReactionCost(results({"Steam", "Steam"})), 20u) << "repeats count";
    EXPECT_EQ(flow().getReactionCost(results({"Fire", "Sea", "Steam"})), 20u) << "Fire is opened";
    EXPECT_EQ(flow().getReactionCost(results({"", "Fire"})), 0u);
    config().setUInt(cfgkey::lightpower_inc_by_regular_old, 3);
    EXPECT_EQ(flow().getReactionCost(results({"Fire", "Sea", "Steam"})), 23u);
    config().setUInt(cfgkey::initgame_params_light_type, 2);
    EXPECT_EQ(flow().getReactionCost(results({"Fire", "Sea", "Steam"})), 10u) << "advanced costs: 5 and 0";
    config().setUInt(cfgkey::lightpower_inc_by_advanced_new, 261);
    EXPECT_EQ(flow().getReactionCost(results({"Sea"})), 5u) << "each cost modulo 256";

    // 26 new results at 10 cost 260, which must not wrap round to 4: the sum
    // stops at 255 and the light empties.
    config().setUInt(cfgkey::initgame_params_light_type, 1);
    ReactionResult many;
    for (char c = 'A'; c <= 'Z'; ++c)
        many.insert(std::string("New") + c);
    EXPECT_EQ(flow().getReactionCost(many), 255u);
    setPower(100, 0);
    flow().react(pair("Fire", "Water"), many);
    EXPECT_EQ(power(), 0u);
}

TEST_F(LightTest, SettingThePower)
{
    setPower(40, 700);
    PowerEvents events;
    flow().setLightPower(40);
    EXPECT_EQ(events.count, 0) << "the same power";
    flow().setLightPower(300);
    EXPECT_EQ(power(), 100u) << "at most the maximum";
    EXPECT_EQ(timer(), 0u) << "full: no regeneration";
    EXPECT_EQ(events.count, 1);
    flow().setLightPower(0);
    EXPECT_EQ(config().getUInt("glow_end_count"), 1u);
    config().setBool(cfgkey::glow_tutorial_enable, false);
    flow().setLightPower(5);
    flow().setLightPower(0);
    EXPECT_EQ(config().getUInt("glow_end_count"), 1u) << "glow tutorials off";
    EXPECT_EQ(events.count, 4);
}

TEST_F(LightTest, OnlyTheMainGameOfALightEditionIsCharged)
{
    // A paid edition: no light rules, the power reads as the maximum.
    device_->gameType = Device::GAME_TYPE_PAID;
    setPower(15, 0);
    PowerEvents events;
    react(game("m1"), "Fire", "Water");
    flow().setLightPower(3);
    EXPECT_EQ(power(), 15u);
    EXPECT_EQ(flow().getLightPower(), 100u);
    EXPECT_EQ(game("m1").findElement("Steam")->getGhostTime(), 0);

    // A quest: no cost, no ghosts, even without light.
    device_->gameType = Device::GAME_TYPE_F2P;
    setPower(0, 0);
    flow().unlockGame("q1");
    flow().setCurrentGame("q1");
    react(game("q1"), "Fire", "Water");
    EXPECT_EQ(power(), 0u);
    EXPECT_TRUE(game("q1").findElement("Steam")->isOpened());
    EXPECT_EQ(game("q1").findElement("Steam")->getGhostTime(), 0);
    EXPECT_EQ(events.count, 0);

    // Without a current game nothing happens.
    flow().applyKidsSafe();
    EXPECT_EQ(flow().react(pair("Water", "Water"), results({"Sea"})), 0);
    EXPECT_FALSE(game("m1").findElement("Sea")->isOpened());
}
