/*
 * Pins down the one-line text of the events that the game model sends: the name, then the values
 * if there are any. The fixture loads the flow before it installs its observer on the shared
 * dispatcher, so the lines hold only what a test's own actions send. Each take() hands over the
 * lines and leaves the store empty, so an expectation covers the events since the take() before
 * it.
 */
#include "GameTestSupport.h"

#include "core/EventDispatcher.h"
#include "core/EventNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every event as the trace writes it, after "event ".
class ModelEventTextsTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        flow().load();
        EventDispatcher::instance().setObserver([this](const Event& event) {
            std::string values = event.valuesText();
            lines.push_back(values.empty() ? event.name : event.name + " " + values);
        });
    }
    void TearDown() override
    {
        // The observer holds this, and the dispatcher outlives the test object, so it has to be
        // removed here.
        EventDispatcher::instance().setObserver(nullptr);
        FlowTest::TearDown();
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    std::vector<std::string> lines;
};

} // namespace

TEST_F(ModelEventTextsTest, PackageRecordsReadAsOneLine)
{
    // The same pair in both orders: the element and its group open once, while the last value of
    // the reaction event counts on from 1 to 2.
    game("m1").react(pair("Water", "Fire"));
    game("m1").react(pair("Fire", "Water"));
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "event_element_opened m1 Steam",
                          "e_group_opened m1 Vapour",
                          "event_element_reaction m1 Fire,Water Steam 1",
                          "event_element_reaction m1 Fire,Water Steam 2",
                      }));

    game("m1").react(pair("Air", "Water"));
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "event_element_opened m1 \"White russian\"",
                          "e_group_opened m1 Drinks",
                          "event_element_reaction m1 Air,Water \"White russian\" 1",
                      }));

    game("m2").setUnlocked(true);
    game("m2").setCompleted(true);
    flow().resetGame("m3");
    std::vector<std::string> seen = take();
    EXPECT_EQ(seen[0], "event_element_opened m2 Air");
    ASSERT_EQ(seen.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 4, seen.begin() + 7), (std::vector<std::string>{
                                                                                 "e_game_unlocked m2",
                                                                                 "event_check_achievement m2",
                                                                                 "event_game_complete m2",
                                                                             }));
    EXPECT_EQ(seen.back(), "event_game_reset m3") << "the game is sender and data: named once";

    // Opens Sea and registers it; clearMain then forgets it, and the take() drops these events.
    // The repeat finds Sea open in the package but absent from the registry, so it is reported as
    // new without an opening event.
    game("m1").react(pair("Water", "Water"));
    flow().getOpenedElementsManager().clearMain();
    take();
    game("m1").react(pair("Water", "Water"));
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "event_element_reaction m1 Water,Water Sea 2",
                          "event_element_absolutely_new_discovered 1",
                      }));

    device_->gameType = Device::GAME_TYPE_F2P;
    flow().setLightPower(3);
    EXPECT_EQ(take(), std::vector<std::string>{"pentagram_power_changed"});
}
