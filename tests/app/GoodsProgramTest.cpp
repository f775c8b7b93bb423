// End to end: the sample goods in the dump, the episode reward in mana, a free
// hint after its countdown, and the amounts in "config.txt" after a restart.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sectionLines(const std::string& dump, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines(dump))
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

std::string args(const TempDir& dir, const std::string& script, const std::string& trace)
{
    return "--headless --fixed-step 1000 --documents " + dir.file("D") + " --script " + dir.file(script) +
           " --trace " + dir.file(trace);
}

} // namespace

TEST(GoodsProgram, RewardRechargeAndSavedAmounts)
{
    TempDir dir;
    dir.write("D/config.txt", "initgame_params_hint1 0\ninitgame_params_new_episode_reward 25\n");
    dir.write("s.txt", "wait 3\ndump " + dir.file("D/a.txt") +
                           "\nreact main_game_1 Water Water\nreact main_game_1 Fire Air\n"
                           "react main_game_1 Sea Energy\nreact main_game_1 Life Earth\nwait 70\nquit\n");
    ProgramRun run = runProgram(dir, args(dir, "s.txt", "t.txt"));
    ASSERT_EQ(run.code, 0) << run.err;

    const std::string dump = TempDir::read(dir.file("D/a.txt"));
    std::vector<std::string> goods = sectionLines(dump, "  good ");
    // The sample's eleven goods, the key and luck, the three artifact hint
    // goods, the puzzles' undos "undo1", and the surprise chest "bonuspack".
    EXPECT_EQ(goods.size(), 18u) << dump;
    EXPECT_NE(dump.find("  good undo1 class=CommodityUndo free=10 paid=0 amount=10"), std::string::npos) << dump;
    EXPECT_NE(std::find(goods.begin(), goods.end(), "  good key class=CommodityKey free=0 paid=0 amount=0 trade=0"),
              goods.end());
    EXPECT_NE(std::find(goods.begin(), goods.end(),
                        "  good hint1 class=CommodityHint1 free=0 paid=0 amount=0 trade=0"),
              goods.end());
    EXPECT_NE(std::find(goods.begin(), goods.end(), "  good mana class=CommodityMana free=500 paid=0 amount=500 trade=2"),
              goods.end());
    std::vector<std::string> packs = sectionLines(dump, "  pack ");
    // Ten of the goods' files, sixteen that store products deliver (one named
    // like the starter kit's store id), seven of the sales, two surprise
    // packs, the shop's first-visit present, the two the wheel's prize table
    // names and the two rewards for connecting a social network.
    EXPECT_EQ(packs.size(), 40u) << dump;
    for (const char* network : {"facebook", "googleplus"})
        EXPECT_NE(std::find(packs.begin(), packs.end(),
                            std::string("  pack ") + network + "_login day=0 chance=0 items=mana:50"),
                  packs.end())
            << network;
    EXPECT_NE(std::find(packs.begin(), packs.end(), "  pack day1_pack1 day=1 chance=1 items=hint1:2"), packs.end());
    EXPECT_NE(dump.find("\ngoods\n"), std::string::npos);

    const std::string trace = TempDir::read(dir.file("t.txt"));
    size_t made = traceLine(trace, "react main_game_1 Life Earth made Human");
    ASSERT_NE(made, std::string::npos) << trace;
    size_t changed = traceLine(trace, "event commodity_cgf_changed mana", made);
    EXPECT_NE(changed, std::string::npos);
    EXPECT_NE(traceLine(trace, "event blink_mana", made), std::string::npos);
    EXPECT_NE(traceLine(trace, "sound hint_recharged", made), std::string::npos);

    for (const char* script : {"s.txt", "again.txt"}) {
        SCOPED_TRACE(script);
        if (std::string(script) == "again.txt") {
            dir.write("again.txt", "wait 3\nquit\n");
            run = runProgram(dir, args(dir, "again.txt", "t2.txt"));
            ASSERT_EQ(run.code, 0) << run.err;
        }
        const std::string config = TempDir::read(dir.file("D/config.txt"));
        EXPECT_EQ(configValue(config, "initgame_params_mana"), "525");
        EXPECT_EQ(configValue(config, "initgame_params_hint1"), "1");
        EXPECT_EQ(configValue(config, "hint1_timeout"), "0");
    }
}
