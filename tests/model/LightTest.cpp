/*
 * Checks how light is spent, stored, regenerated and shown, driving everything through flow() and
 * reading the outcome from the configuration. Power and its time stamp live there under two keys;
 * the tests write them directly to set a starting point, then call a flow method and compare both
 * values, the number of change events and the state of the elements. The regeneration fixture adds
 * a fixed clock, so elapsed time is exactly what a test sets. The edition is taken from the device
 * when a call is made, which lets one test switch between paid and light rules without reloading.
 */
#include "GameTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/EventNames.h"

#include <gtest/gtest.h>

#include <cmath>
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

    // Writes the two stored values past the flow, so no limit is applied and no change event is
    // raised; an event counted afterwards comes from the call under test.
    void setPower(uint64_t power, uint64_t timer)
    {
        config().setUInt(cfgkey::initgame_params_light_power, power);
        config().setUInt("light_timer", timer);
    }
    // Reads the stored value, which can differ from flow().getLightPower(): in a paid edition that
    // one reports the maximum whatever is stored.
    uint64_t power() { return config().getUInt(cfgkey::initgame_params_light_power); }
    uint64_t timer() { return config().getUInt("light_timer"); }
    // Passes the results the game itself lists for the pair, so the cost follows from which of
    // them are still closed.
    void react(Game& game, const std::string& a, const std::string& b)
    {
        flow().react(pair(a, b), game.findReactionResult(pair(a, b)));
    }

    // Inserts one by one, and a repeated name stays in the set twice, which the cost test relies
    // on.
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
    // Read once, before the cases: a reaction that takes the light down from full must stamp
    // exactly this time.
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
    // The case order matters, because glow_end_count is not reset between cases: it goes up to 1
    // when the second case empties the light and to 2 when the last one does. A ghost appears only
    // when the light falls short: 5 against a cost of 10 gives 0 and a ghost, while 10 against 10
    // also gives 0 but opens the element normally. The opened result in the fifth case is free, so
    // 50 - 2 * 10 = 30.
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
        // Closes the results opened by the case before; Steam comes up in several cases and would
        // otherwise cost 0.
        flow().resetGame("m1");
        setPower(c.power, c.timer);
        // A new counter for each case, so the expected count of 1 is that case's own.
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
    // Sea and Steam are new at 10 each and Fire adds 0. With the cost of an opened result raised
    // to 3 below, the same set comes to 23.
    EXPECT_EQ(flow().getReactionCost(results({"Fire", "Sea", "Steam"})), 20u) << "Fire is opened";
    EXPECT_EQ(flow().getReactionCost(results({"", "Fire"})), 0u);
    config().setUInt(cfgkey::lightpower_inc_by_regular_old, 3);
    EXPECT_EQ(flow().getReactionCost(results({"Fire", "Sea", "Steam"})), 23u);
    config().setUInt(cfgkey::initgame_params_light_type, 2);
    EXPECT_EQ(flow().getReactionCost(results({"Fire", "Sea", "Steam"})), 10u) << "advanced costs: 5 and 0";
    config().setUInt(cfgkey::lightpower_inc_by_advanced_new, 261);
    // 261 modulo 256 is 5. The reduction applies to a single cost, unlike the sum, which stops at
    // its limit.
    EXPECT_EQ(flow().getReactionCost(results({"Sea"})), 5u) << "each cost modulo 256";

    // 26 new results at 10 cost 260, which must not wrap round to 4: the sum
    // stops at 255 and the light empties.
    config().setUInt(cfgkey::initgame_params_light_type, 1);
    ReactionResult many;
    for (char c = 'A'; c <= 'Z'; ++c)
        many.insert(std::string("New") + c);
    EXPECT_EQ(flow().getReactionCost(many), 255u);
    setPower(100, 0);
    // The results are passed in by hand, so the charge is the capped 255 and not what this pair
    // would cost. Taking 255 from 100 has to end at 0 without wrapping below it.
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
    // Reaching 0 raises glow_end_count only while the glow tutorials are enabled. The event is
    // independent of that: 300, 0, 5 and 0 each change the power, which makes the four events
    // counted at the end.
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
    // Without light rules the setter leaves the stored 15 alone and raises no event, and the
    // reaction is neither charged nor turned into a ghost.
    flow().setLightPower(3);
    EXPECT_EQ(power(), 15u);
    EXPECT_EQ(flow().getLightPower(), 100u);
    EXPECT_EQ(game("m1").findElement("Steam")->getGhostTime(), 0);

    // A quest: no cost, no ghosts, even without light.
    device_->gameType = Device::GAME_TYPE_F2P;
    // No light at all: in the main game this reaction would produce a ghost, in a quest it opens
    // Steam as usual.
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

namespace {

// The light's clock, config dirty flag and regeneration on top of LightTest.
class LightRegenerationTest : public LightTest {
protected:
    static constexpr int64_t kStamp = 1700000000;

    void SetUp() override
    {
        LightTest::SetUp();
        // A fixed time, so that stamps and elapsed seconds in the tests are exact.
        application_.setCurrentTime(kStamp);
    }
    void setNow(int64_t seconds) { application_.setCurrentTime(seconds); }
    // Every element of the first package opened: the first chain is done.
    void openWholeChain()
    {
        for (const auto& [name, element] : game("m1").getAllElements())
            game("m1").openElement(name, 0, false);
    }
};

} // namespace

TEST_F(LightRegenerationTest, PeriodPerUnit)
{
    struct Case {
        const char* what;
        uint64_t power;
        const char* glow; // null: the default configuration
        bool chainDone;
        uint64_t increment;
        int64_t period;
    };
    // Below the threshold of 40 the period depends on the chain: 72 s with nothing opened, 270 s
    // when it is done. From 40 up the chain makes no difference and the default is 360 s. A slow
    // time of 7200 gives 720 s here, while 0 gives the same 360 s as the default. Zero speeds or a
    // zero increment yield a period of 0, so callers must not divide by it unchecked.
    const Case cases[] = {
        {"below the threshold, nothing opened", 39, nullptr, false, 10, 72},
        {"below the threshold, the chain done", 0, nullptr, true, 10, 270},
        {"at the threshold", 40, nullptr, false, 10, 360},
        {"full", 100, nullptr, true, 10, 360},
        {"no JSON, below", 0, "reload_time 5", false, 10, 573},
        {"no JSON, above", 40, "reload_time 5", false, 10, 360},
        {"no slow time", 50, "{\"reload_time_after_updatable\":0}", false, 10, 360},
        {"slow time", 50, "{\"reload_time_after_updatable\":7200}", false, 10, 720},
        {"zero speeds", 0, "{\"reload_speed_start\":0,\"reload_speed_end\":0}", false, 10, 0},
        {"no increment", 0, nullptr, false, 0, 0},
        {"no increment, above", 50, nullptr, false, 0, 0},
    };
    // Kept before the loop, because the cases overwrite the setting and a null glow has to bring
    // the default back.
    const std::string defaultGlow = config().getString("divine_glow_config");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the elements again, since an earlier case may have opened the whole chain.
        flow().resetGame("m1");
        if (c.chainDone)
            openWholeChain();
        config().setString("divine_glow_config", c.glow != nullptr ? c.glow : defaultGlow);
        config().setUInt(cfgkey::lightpower_inc_by_regular_new, c.increment);
        setPower(c.power, 0);
        EXPECT_EQ(flow().getLightPeriod(), c.period);
        EXPECT_EQ(flow().getCachedLightPeriod(), c.period);
    }
}

TEST_F(LightRegenerationTest, RegenerationTicks)
{
    struct Case {
        const char* what;
        uint64_t power;
        int64_t timer;
        int64_t now;
        uint64_t powerAfter;
        int64_t timerAfter;
        int events;
    };
    const int64_t t = kStamp;
    // The stamp moves forward only by the time that was turned into units, so the rest counts
    // towards the next one; 71 s is short of the 72 s unit and leaves everything as it was.
    // Crossing 40 raises two events, one for each speed. In the long absence 37 fast units take
    // 2664 s and the remaining time far exceeds the 60 slow units needed, so the light stops at
    // 100 and the stamp is cleared to 0.
    const Case cases[] = {
        // 5 units at 72 s reach the threshold, the other 750 s give 2 units at
        // 360 s and leave 30 s on the stamp, to the second.
        {"across the threshold", 35, t, t + 1110, 42, t + 1110 - 30, 2},
        {"ten fast units", 0, t, t + 720, 10, t + 720, 1},
        {"less than a unit", 20, t, t + 71, 20, t, 0},
        {"a stamp in the future", 35, t + 1000, t, 35, t + 1000, 0},
        {"a new player fills up", 80, 0, t, 100, 0, 1},
        {"a long absence fills up", 3, t - 100000, t, 100, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setPower(c.power, static_cast<uint64_t>(c.timer));
        setNow(c.now);
        PowerEvents events;
        flow().regenerateLight();
        EXPECT_EQ(power(), c.powerAfter);
        EXPECT_EQ(config().getInt("light_timer"), c.timerAfter);
        EXPECT_EQ(events.count, c.events);
    }
}

TEST_F(LightRegenerationTest, NoTickWhileFullOrOutsideTheLightEditions)
{
    // Full light without a stamp: nothing is stored, nothing announced, so
    // the configuration file is not written again.
    setPower(100, 0);
    // Clears the flag set by the writes above, so that a dirty configuration afterwards can only
    // come from the ticks.
    config().saveIfDirty();
    ASSERT_FALSE(config().isDirty());
    PowerEvents events;
    for (int i = 0; i < 3; ++i) {
        setNow(kStamp + 5 * i);
        flow().regenerateLight();
    }
    EXPECT_EQ(events.count, 0);
    EXPECT_FALSE(config().isDirty());
    EXPECT_EQ(power(), 100u);

    // A paid edition has no light rules: its timer changes nothing.
    device_->gameType = Device::GAME_TYPE_PAID;
    setPower(35, static_cast<uint64_t>(kStamp));
    setNow(kStamp + 10000);
    flow().regenerateLight();
    // Six seconds are more than the 5 second interval, so the timer comes due here; in the paid
    // edition it leaves power and stamp alone.
    application_.getScheduler().update(JTime::fromSeconds(6.0));
    EXPECT_EQ(power(), 35u);
    EXPECT_EQ(config().getInt("light_timer"), kStamp);
    EXPECT_EQ(events.count, 0);

    // Back in a light edition the light's timer regenerates every 5 seconds:
    // 5 fast units to 40, then 26 slow ones.
    device_->gameType = Device::GAME_TYPE_F2P;
    application_.getScheduler().update(JTime::fromSeconds(6.0));
    // Of the 10000 s, 5 units at 72 s use 360. The other 9640 s give 26 units at 360 s, which
    // makes 40 + 26 = 66, and 280 s stay on the stamp.
    EXPECT_EQ(power(), 66u);
    EXPECT_EQ(config().getInt("light_timer"), kStamp + 10000 - 280);
    EXPECT_EQ(events.count, 2);
}

TEST_F(LightRegenerationTest, SecondsToTheNextUnitAndToFullLight)
{
    setPower(35, static_cast<uint64_t>(kStamp));
    // -1 means that no period has been worked out yet.
    EXPECT_EQ(flow().getCachedLightPeriod(), -1);
    setNow(kStamp + 100);
    // The period is worked out on first use: 72 s below the threshold. The
    // next unit is the one that reaches 40.
    EXPECT_EQ(flow().getSecondsToNextLight(), 260);
    EXPECT_EQ(flow().getCachedLightPeriod(), 72);
    setNow(kStamp + 400);
    // 360 - 400 is 40 s overdue; adding a round of 10 units at 72 s, 720 s, gives 680.
    EXPECT_EQ(flow().getSecondsToNextLight(), 680) << "past due: one more round of the increment";
    // The 65 missing units are all counted at the cached 72 s, although those above the threshold
    // regenerate at 360 s: 65 * 72 = 4680.
    EXPECT_EQ(flow().getSecondsToFullLight(), 4680);

    // An increment of 0 would divide by zero: no unit will come.
    config().setUInt(cfgkey::lightpower_inc_by_regular_new, 0);
    EXPECT_EQ(flow().getSecondsToNextLight(), 0);
    EXPECT_EQ(flow().getSecondsToFullLight(), 0);
}

TEST_F(LightRegenerationTest, ShownPercentEasesToEachChange)
{
    setPower(50, static_cast<uint64_t>(kStamp));
    // Makes the shown value start at the stored power; setPower alone does not go through the
    // flow.
    flow().reload();
    EXPECT_DOUBLE_EQ(flow().getShownLightPercent(), 50.0);
    const JTime frame = JTime::fromSeconds(1.0 / 60.0);

    flow().setLightPower(100);
    int frames = 0;
    // The frame limit ends the loop if the easing never arrives.
    while (std::fabs(flow().getShownLightPercent() - 100.0) > 0.1 && frames < 1000) {
        flow().update(frame);
        ++frames;
    }
    // A change is covered at 35% of its size per second: 50 * 0.35 / 60 is about 0.2917 a frame,
    // so coming within 0.1 of the target takes 49.9 / 0.2917, or 172 frames.
    EXPECT_GE(frames, 170);
    EXPECT_LE(frames, 173);
    flow().update(frame);
    const double settled = flow().getShownLightPercent();
    flow().update(frame);
    EXPECT_DOUBLE_EQ(flow().getShownLightPercent(), settled) << "the easing has stopped";

    // A change in the middle of the easing (100 → 50, shown near 82) starts
    // from that change's target: its steps are sized by 50 → 90.
    flow().setLightPower(50);
    for (int i = 0; i < 60; ++i)
        flow().update(frame);
    const double before = flow().getShownLightPercent();
    EXPECT_NEAR(before, 82.5, 0.01);
    flow().setLightPower(90);
    flow().update(frame);
    // The step is 40 * 0.35 / 60, about 0.233. Sized by the shown distance of 7.5 it would be only
    // about 0.044.
    EXPECT_NEAR(flow().getShownLightPercent() - before, 40.0 * 0.35 / 60.0, 1e-6);
}
