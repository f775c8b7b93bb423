// Hints earned by ads: the rules read from "ad_hints_config" at every check,
// the pause after a store purchase, the game types, and a watched ad's hint
// granted and carried out by the screen that is the delegate.
#include "HintTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "screens/LayoutGroups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace hinttest;

namespace {

class AdHintListenerTest : public ::testing::Test {
protected:
    void SetUp() override { world.env.device().gameType = Device::GAME_TYPE_FREE; }
    AdHintListener& ads() { return AdHintListener::instance(); }
    void at(int64_t seconds) { world.env.application().setCurrentTime(seconds); }
    bool offers(const std::string& key) { return ads().isAdHintAvailable(key); }

    HintWorld world;
};

} // namespace

TEST_F(AdHintListenerTest, TheDefaultsOfferTheFirstLevelAgainOneSecondAfterAUse)
{
    EXPECT_TRUE(offers("hint1"));
    EXPECT_FALSE(offers("hint2"));
    EXPECT_FALSE(offers("hint3"));
    ads().markUsed("hint1");
    EXPECT_FALSE(offers("hint1"));
    at(kNow + 1);
    EXPECT_TRUE(offers("hint1"));
    // The cap holds however long the wait.
    at(kNow + 100000);
    EXPECT_TRUE(offers("hint1"));
    EXPECT_EQ(ads().findState("hint1")->quantity, 1u);
}

TEST_F(AdHintListenerTest, AStorePurchasePausesEveryOfferForAWeek)
{
    sendNamedEvent("event_inapp_buy");
    EXPECT_EQ(world.config().getUInt(cfgkey::last_inapp_time), static_cast<uint64_t>(kNow));
    for (const auto& [seconds, offered] : {std::pair{int64_t{0}, false}, std::pair{int64_t{604800}, false},
                                           std::pair{int64_t{604801}, true}}) {
        at(kNow + seconds);
        EXPECT_EQ(offers("hint1"), offered) << seconds;
    }
}

TEST_F(AdHintListenerTest, OnlyTheFreePaidAndRentedEditionsOffer)
{
    const std::pair<int, bool> types[] = {
        {Device::GAME_TYPE_DEBUG, false}, {Device::GAME_TYPE_LITE, false}, {Device::GAME_TYPE_TRIAL, false},
        {Device::GAME_TYPE_FREE, true},   {Device::GAME_TYPE_PAID, true},  {Device::GAME_TYPE_F2P, true},
        {Device::GAME_TYPE_SPRENT, true}, {Device::GAME_TYPE_FREESPRENT, true},
    };
    for (const auto& [type, offered] : types) {
        world.env.device().gameType = type;
        EXPECT_EQ(offers("hint1"), offered) << type;
    }
}

TEST_F(AdHintListenerTest, TheConfigurationOverridesExactlyWhatItNames)
{
    struct Case {
        const char* text;
        bool offered;
        uint32_t quantity;
    };
    // Each row on fresh states; quantity 0 stands also for "no state held".
    const Case cases[] = {
        {"{}", false, 0},
        {"", false, 0},
        {"{\"hint1\": {\"enabled\": true, \"max_quantity\": 1, \"resp_rate\": 1}}", false, 1},
        {"{\"hint1\": {\"enabled\": 1, \"max_quantity\": 3, \"quantity\": 2}}", true, 2},
        {"{\"hint1\": {\"enabled\": 1.7, \"max_quantity\": 2.9, \"quantity\": 1.9, \"resp_rate\": \"1\"}}", true, 1},
        {"{\"hint1\": {\"enabled\": 1, \"max_quantity\": 5, \"resp_rate\": 10, \"last_use_time\": 1699999990}}", true, 1},
    };
    for (const Case& c : cases) {
        ads().clear();
        world.config().setString(cfgkey::ad_hints_config, c.text);
        EXPECT_EQ(offers("hint1"), c.offered) << c.text;
        const AdHintState* state = ads().findState("hint1");
        EXPECT_EQ(state != nullptr ? state->quantity : 0u, c.quantity) << c.text;
    }
    // A named quantity comes back at every check and use.
    world.config().setString(cfgkey::ad_hints_config, "{\"hint1\": {\"enabled\": 1, \"max_quantity\": 3, \"quantity\": 2}}");
    ads().markUsed("hint1");
    ads().markUsed("hint1");
    EXPECT_TRUE(offers("hint1"));
    EXPECT_EQ(ads().findState("hint1")->quantity, 2u);
    // A text that does not parse changes nothing.
    world.config().setString(cfgkey::ad_hints_config, "{\"hint1\": {\"enabled\": 0");
    EXPECT_TRUE(offers("hint1"));
    EXPECT_EQ(ads().findState("hint1")->quantity, 2u);
}

TEST_F(AdHintListenerTest, AWatchedAdGrantsTheHintAndTheScreenCarriesItOut)
{
    HintEventLog log({"use_hint_1", "event_artifact_use_hint"});
    auto screen = std::make_unique<LayoutGroups>();
    ads().setDelegate(screen.get());
    world.setHints(1, 0);
    EXPECT_TRUE(offers("hint1"));

    EXPECT_TRUE(sendNamedEvent(AdHintListener::kEventReturn, EventValue(), EventValue("hint1")));
    EXPECT_EQ(world.hints(1), 0u);
    EXPECT_NE(world.popMessage("HINT_ELEMENT"), "");
    EXPECT_EQ(world.services.switches, std::vector<std::string>{"Hint1"});
    EXPECT_EQ(log.lines, std::vector<std::string>{"use_hint_1 -"});
    EXPECT_EQ(ads().findState("hint1")->quantity, 0u);
    EXPECT_EQ(ads().findState("hint1")->last_use_time, kNow);

    // Another length: granted and recorded, not carried out.
    EXPECT_TRUE(sendNamedEvent(AdHintListener::kEventReturn, EventValue(), EventValue("hint12")));
    EXPECT_EQ(world.config().getUInt("initgame_params_hint12"), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
    // No goods of that name: left to others.
    EXPECT_FALSE(sendNamedEvent(AdHintListener::kEventReturn, EventValue(), EventValue("hint9")));

    // A destroyed delegate counts as none: the artifact screens get the tag.
    screen.reset();
    EXPECT_TRUE(sendNamedEvent(AdHintListener::kEventReturn, EventValue(), EventValue("hint1")));
    EXPECT_EQ(log.lines.back(), "event_artifact_use_hint hint1");
    EXPECT_EQ(world.hints(1), 0u);
    EXPECT_EQ(world.services.switches.size(), 1u);
}
