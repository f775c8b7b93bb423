/*
 * Plays the game through its level changes and its end on the test bench. Most tests write a saved
 * record that puts the board one step before the event, run a frame or a few seconds, and then
 * read the game state, the recorded boxes and events, and the record saved back. The bench shows
 * no real box, so a test plays the user's part by calling dialogDidClose with the box's tag, and
 * the game waits until that call comes.
 */
#include "MiniGameTestSupport.h"

namespace {

using minigametest::Bench;
using minigametest::boardRecord;
using minigametest::cell;

// Puts the separator before each name so that the result can follow a list directly: "Mud" twice
// gives "`Mud`Mud", and zero times gives an empty string.
std::string repeated(const std::string& name, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += "`" + name;
    return out;
}

// Takes the recorded service calls, keeps the boxes without their "box " prefix and drops the
// other calls.
std::vector<std::string> boxes(Bench& bench)
{
    std::vector<std::string> out;
    for (const std::string& call : bench.services.take()) {
        if (call.rfind("box ", 0) == 0)
            out.push_back(call.substr(4));
    }
    return out;
}

TEST(ZuzavErurLevelsTest, ANewGameFindsTheStartElementsOfTheFirstPackage)
{
    Bench bench;
    bench.start();
    ZuzavErur& game = *bench.game;
    EXPECT_EQ(game.getFoundCount(), 4);
    EXPECT_EQ(game.getOpenList(), (std::vector<std::string>{"Air", "Earth", "Fire", "Water"}));
    EXPECT_EQ(game.getCurrentLevel()->name, "1");
    EXPECT_EQ(game.getScore(), 0);
    EXPECT_EQ(bench.events.named("e_mt_open_element"),
              std::vector<std::string>{"{ \"value\" : [ 4, 10 ], \"playAni\" : false }"});
    EXPECT_EQ(bench.events.named("e_mt_changed_score"),
              std::vector<std::string>{"{ \"value\" : [ 0 ], \"playAni\" : false }"});
    const std::vector<std::string> start = bench.events.named("e_start_mini_games");
    ASSERT_EQ(start.size(), 1u);
    // The time is the value at which the bench fixes the game clock.
    EXPECT_EQ(start[0], "{ \"game\" : \"zuzaverur\", \"time\" : 1700000000 }");
    // The start event comes before the first slot event.
    EXPECT_EQ(bench.events.lines.front().rfind("e_start_mini_games", 0), 0u);
}

// The extra text repeats the key foundElts, and the later entry counts. Repeated names count too,
// so four start elements and five Mud make nine found. Fire and Water lie side by side in the
// bottom row, and the Steam they make is the tenth.
TEST(ZuzavErurLevelsTest, TheTenthFindCompletesTheFirstLevelWithItsBox)
{
    Bench bench;
    bench.startWith(boardRecord({{cell(6, 2), "Fire"}, {cell(6, 3), "Water"}},
                                "foundElts = Air`Earth`Fire`Water" + repeated("Mud", 5) + ";"));
    ZuzavErur& game = *bench.game;
    EXPECT_EQ(game.getFoundCount(), 9);
    // Drops what the start recorded, so that the exact comparison below sees the level box alone.
    bench.services.take();
    // Only resolves the pair; the level check is left to the frame that follows.
    game.resolveReactions(6, 2);
    bench.frame();
    EXPECT_TRUE(game.getLevels()[0].completed);
    EXPECT_EQ(game.getState(), ZuzavErur::State::LevelUpClearing);
    EXPECT_EQ(game.getDialogState(), ZuzavErur::DialogState::LevelUp);
    EXPECT_EQ(boxes(bench), std::vector<std::string>{"message_box/msg_box_orin.xml|LVL_UP\n\nMT_LVL_02_INFO|2|CONTINUE"});
    EXPECT_NE(bench.userData().find("level = 2;"), std::string::npos);
    // The level that begins here takes the present score as its base, the value a restart after
    // game over goes back to.
    EXPECT_EQ(game.getScoreAtLevelStart(), game.getScore());

    // The board stands still under the box; closing it resumes with a new piece.
    const size_t dying = game.getDyingList().size();
    bench.frame(30);
    EXPECT_EQ(game.getDyingList().size(), dying);
    // Clears the log so that the open-element event found below must come from closing the box.
    bench.events.take();
    game.dialogDidClose(nullptr, ZuzavErur::kLevelUpBoxTag);
    EXPECT_EQ(game.getState(), ZuzavErur::State::Playing);
    EXPECT_NE(game.getPiece(), nullptr);
    EXPECT_EQ(bench.events.named("e_mt_open_element"),
              std::vector<std::string>{"{ \"value\" : [ 10, 40 ], \"playAni\" : true }"});
}

TEST(ZuzavErurLevelsTest, TheLastLevelShowsItsInfoAndEntersSurvival)
{
    Bench bench;
    // Level "3" asks for every element of the package: 13.
    bench.startWith(boardRecord({{cell(6, 2), "Fire"}, {cell(6, 3), "Water"}},
                                "level = 3; foundElts = Air`Earth`Fire`Water" + repeated("Mud", 8) + ";"));
    // Four start elements and eight Mud make twelve, so the Steam from the bottom row is the
    // thirteenth and meets the target.
    ZuzavErur& game = *bench.game;
    bench.services.take();
    game.resolveReactions(6, 2);
    bench.frame();
    EXPECT_EQ(boxes(bench), std::vector<std::string>{"message_box/msg_box_orin.xml|LVL_UP\n\nMT_LVL_03_INFO|2|CONTINUE"});
    game.dialogDidClose(nullptr, ZuzavErur::kLevelUpBoxTag);
    EXPECT_NE(bench.userData().find("survivalMode = 1;"), std::string::npos);
    // Survival adds no level of its own; the last one stays current.
    EXPECT_EQ(game.getCurrentLevel()->name, "3");
    // Pieces keep coming after every landing.
    ASSERT_NE(game.getPiece(), nullptr);
}

TEST(ZuzavErurLevelsTest, TwoLevelsInOneFrameHoldPlayUntilTheLastBoxCloses)
{
    Bench bench;
    // 40 found while the first level runs: every level (the fixture's "3" asks
    // for 13) completes in the first frame.
    bench.startWith(boardRecord({}, "foundElts = Air`Earth`Fire`Water" + repeated("Mud", 36) + ";"));
    ZuzavErur& game = *bench.game;
    // One box for each completed level. Each needs its own close, and play stays held after the
    // first two.
    EXPECT_EQ(boxes(bench).size(), 3u);
    game.dialogDidClose(nullptr, ZuzavErur::kLevelUpBoxTag);
    game.dialogDidClose(nullptr, ZuzavErur::kLevelUpBoxTag);
    EXPECT_EQ(game.getDialogState(), ZuzavErur::DialogState::LevelUp);
    EXPECT_EQ(game.getState(), ZuzavErur::State::LevelUpClearing);
    EXPECT_EQ(game.getPiece(), nullptr);
    game.dialogDidClose(nullptr, ZuzavErur::kLevelUpBoxTag);
    EXPECT_EQ(game.getDialogState(), ZuzavErur::DialogState::None);
    EXPECT_EQ(game.getState(), ZuzavErur::State::Playing);
    EXPECT_NE(game.getPiece(), nullptr);
    game.dialogDidClose(nullptr, 99); // not ours
    EXPECT_EQ(game.getState(), ZuzavErur::State::Playing);
}

TEST(ZuzavErurLevelsTest, GameOverShowsTheEndBoxOnceTheBoardIsGoneAndRestartsTheLevel)
{
    std::vector<std::pair<int, std::string>> full;
    // 42 is 6 × 7, so no cell is left for a piece and the first frame already ends the game.
    for (int i = 0; i < 42; ++i)
        full.emplace_back(i, "Mud");
    Bench bench;
    bench.startWith(boardRecord(full, "score = 230; scoresAtLevelStart = 70; openAtLevelStart = Air`Fire;"));
    ZuzavErur& game = *bench.game;
    EXPECT_EQ(game.getState(), ZuzavErur::State::GameOverClearing);
    EXPECT_TRUE(boxes(bench).empty());
    // The end box waits for the board to clear: after one second it is still absent, after five it
    // has been shown.
    bench.seconds(1.0f);
    EXPECT_TRUE(boxes(bench).empty());
    bench.seconds(4.0f);
    EXPECT_EQ(game.getState(), ZuzavErur::State::EndBox);
    EXPECT_EQ(boxes(bench), std::vector<std::string>{"message_box/message_box_minigame_end.xml|MT_YOUR_SCORE|1|CONTINUE"});
    // Two more seconds of updates must not report the score a second time.
    bench.seconds(2.0f);
    EXPECT_EQ(bench.events.named("event_gamecenter_report_score"),
              std::vector<std::string>{"{ \"name\" : \"500202\", \"score\" : 230 }"});
    game.dialogDidClose(nullptr, ZuzavErur::kEndBoxTag);
    EXPECT_EQ(game.getState(), ZuzavErur::State::Playing);
    // The restart goes back to the values saved at the level's start: 230 falls to 70, and the two
    // names of openAtLevelStart replace the four of foundElts.
    EXPECT_EQ(game.getScore(), 70);
    EXPECT_EQ(game.getFoundCount(), 2);
    EXPECT_EQ(game.getOpenList(), (std::vector<std::string>{"Air", "Fire"}));
    EXPECT_EQ(game.getPlayTime(), 0.0f);
}

} // namespace
