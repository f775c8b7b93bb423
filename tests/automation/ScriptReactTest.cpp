/*
 * Drives ScriptReact against a test flow and checks both what a drop does and how it is written to
 * a trace. The drop test sends a table of element pairs through react() on one shared flow, so
 * games made current and elements made by earlier rows are still there for later ones. The text
 * tests need no flow: they hand traceText() ready values and compare the whole line.
 */
#include "../model/GameTestSupport.h"

#include "core/ConfigKeys.h"
#include "automation/ScriptReact.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScriptReactTest : public FlowTest {};

using Outcome = ScriptReact::Outcome;

} // namespace

TEST_F(ScriptReactTest, OutcomesOfADrop)
{
    flow().load();
    struct Case {
        bool f2p;
        const char* package;
        const char* first;
        const char* second;
        Outcome outcome;
        std::vector<std::string> results;
    };
    // Row order matters: Fire with Steam is expected to be not ready, and a later row makes Steam
    // from Water and Fire.
    const Case cases[] = {
        {false, "nowhere", "Fire", "Water", Outcome::UnknownPackage, {}},
        {false, "m1", "Fire", "Steam", Outcome::NotReady, {}},
        {false, "m1", "Life", "Fire", Outcome::NotReady, {}},
        {false, "m1", "Fire", "Fire", Outcome::None, {}},
        {false, "m1", "Water", "Fire", Outcome::Made, {"Steam"}},
        {false, "m1", "Earth", "Air", Outcome::Made, {"Fire", "Lava", "Sea"}},
        {true, "m1", "Water", "Water", Outcome::NoLight, {}},
        {true, "q1", "Water", "Water", Outcome::Made, {"Sea"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + c.first + " " + c.second);
        device_->gameType = c.f2p ? Device::GAME_TYPE_F2P : Device::GAME_TYPE_PAID;
        config().setUInt(cfgkey::initgame_params_light_power, 0);
        std::vector<std::string> results;
        EXPECT_EQ(ScriptReact::react(flow(), c.package, c.first, c.second, results), c.outcome);
        EXPECT_EQ(results, c.results);
        // An unknown package has no game that could become current, so that row skips the check.
        if (c.outcome != Outcome::UnknownPackage) {
            EXPECT_EQ(flow().getCurrentGameName(), c.package) << "the package becomes current";
        }
    }
    EXPECT_EQ(game("m1").findElement("Steam")->getCount(), 1);
    // Water on Water did make Sea in q1, so this also shows that a reaction is recorded per game
    // and does not leak into m1.
    EXPECT_EQ(game("m1").getMadeReactions().find(pair("Water", "Water")), game("m1").getMadeReactions().end())
        << "no light: nothing made";
    EXPECT_FALSE(flow().isUnlocked("q1")) << "making a package current does not unlock it";
}

TEST(ScriptReactText, TraceLineQuotesNamesWithSpaces)
{
    EXPECT_EQ(ScriptReact::traceText("main_game_1", "Water", "Fire", ScriptReact::Outcome::Made, {"Steam"}),
              "main_game_1 Water Fire made Steam");
    // Results are joined with commas into one field first, so a space in one name puts the quotes
    // around the whole list.
    EXPECT_EQ(ScriptReact::traceText("m1", "Vodka", "Milk", ScriptReact::Outcome::Made, {"Ice", "White russian"}),
              "m1 Vodka Milk made \"Ice,White russian\"");
    EXPECT_EQ(ScriptReact::traceText("m1", "White russian", "Fire", ScriptReact::Outcome::NotReady, {}),
              "m1 \"White russian\" Fire not_ready");
    for (auto outcome : {Outcome::None, Outcome::NoLight, Outcome::NoElements, Outcome::NoSlot})
        EXPECT_NE(std::string(ScriptReact::outcomeName(outcome)), "");
}
