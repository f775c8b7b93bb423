// The registry is loaded on a second thread, as the set-up thread loads it,
// while the main thread reads the configuration; then it is used on the main
// thread.
#include "GoodsTestSupport.h"

#include <atomic>
#include <thread>

namespace {

using goodstest::GoodsTest;

// Adds nothing to GoodsTest; the separate suite name lets the threaded case be selected on its
// own.
class CommodityManagerThreadedTest : public GoodsTest {};

} // namespace

TEST_F(CommodityManagerThreadedTest, LoadedOnTheSetUpThreadUsedOnTheMainThread)
{
    std::string elements;
    for (const char* name : {"mana", "hint1", "hint2", "hint3", "dotted", "gray", "disable_repetitions", "light1",
                             "light2", "light3", "noads_com"})
        elements += std::string("<Commodity name=\"") + name + "\"/>";
    data.write("shop/commodities.xml", "<Commodities>" + elements +
                                           "<BonusPack name=\"p\" day=\"1\" chance=\"1\">"
                                           "<Commodity name=\"mana\" amount=\"5\"/></BonusPack></Commodities>");
    data.write("shop/more_commodities.xml", "<Commodities><BonusPack name=\"q\" day=\"5\" chance=\"2\"/></Commodities>");

    // Set only after loadFolder has returned, so the loop below keeps reading the configuration
    // for as long as the load runs. If the load finishes first, the loop may not run at all.
    std::atomic<bool> done{false};
    std::thread setup([this, &done] {
        registry().loadFolder(data.file("shop"));
        done.store(true);
    });
    uint64_t reads = 0;
    while (!done.load())
        reads += config().getUInt("initgame_params_mana") != 0 ? 1 : 0;
    // The main thread leaves the registry alone until this join; from here on no other thread uses
    // it, so the checks below need no locking.
    setup.join();
    (void)reads;

    ASSERT_NE(registry().get("mana"), nullptr);
    EXPECT_NE(registry().getBonusPack("p"), nullptr);
    EXPECT_NE(registry().getBonusPack("day1_pack1"), nullptr);
    config().setUInt("initgame_params_hint1", 0);
    // Three updates at kNow, kNow + 60 and kNow + 120 must bring the emptied hint1 to 1, not to
    // one hint per update.
    for (int frame = 0; frame < 3; ++frame) {
        app.setCurrentTime(kNow + frame * 60);
        registry().update(JTime::fromMilliseconds(16));
    }
    EXPECT_EQ(good("hint1").getAmount(), 1u);
    // Mana starts at 500, so 350 is left; hint1 goes from 1 to 4.
    good("mana").consume(150);
    good("hint1").add(3, true);
    EXPECT_EQ(good("mana").getAmount(), 350u);
    EXPECT_EQ(good("hint1").getAmount(), 4u);
    registry().loadSavedBonusPacks();
    EXPECT_NE(registry().pickRandomBonusPack(1, false), nullptr);
}
