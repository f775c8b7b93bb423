// Field actions on the real screen: the outcomes of matches, chains, line and
// cross clears, failed pairs, and what leaving or destroying the screen in
// the middle of them must not do.
#include "DirectMatchTestSupport.h"

#include <algorithm>

using namespace directmatchtest;

namespace {

// Frames until both action lists are empty (at most 20 s).
void runActions(Bench& bench)
{
    // Giving up after 1200 frames is not reported here, so an action that never ends shows only in
    // the checks of the calling test. Tiles may still be falling on return; a test that needs them
    // at rest has to settle the bench as well.
    for (int i = 0; i < 20 * 60; ++i) {
        if (bench.game->getFieldActions().empty() && bench.game->getShuffleActions().empty())
            return;
        bench.frame();
    }
}

long count(const std::vector<std::string>& lines, const std::string& prefix)
{
    // With position 0, rfind can match only at the start of the line, so a line counts when it
    // begins with the prefix and not when it merely contains it.
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

} // namespace

TEST(DirectMatchActionsTest, OutcomesOfAMatch)
{
    // Cells that tiles does not name hold Lava. The sound only has to be among those played, so
    // further sounds do no harm.
    struct Case {
        const char* what;
        std::vector<std::pair<Cell, const char*>> tiles;
        const char* opened;
        Cell first;
        Cell second;
        int score;
        int chain;
        const char* sound;
    };
    // The clears pay 10 for each cell besides the matched two, plus a bonus. A row has 6 cells,
    // which leaves 4; a column has 7, which leaves 5; the cross has 6 + 7 - 1 = 12, which leaves
    // 10. Their results are already in the opened list, so the 100 for a new element is missing
    // from these sums.
    const Case cases[] = {
        {"a single result reacting with nothing",
         {{{2, 3}, "Fire"}, {{2, 4}, "Water"}}, "Lava,Fire,Water", {2, 3}, {2, 4}, 110, 0, "new_element"},
        {"a result whose partner comes after two bumps",
         {{{1, 3}, "Fire"}, {{2, 3}, "Water"}, {{2, 4}, "Air"}}, "Lava,Fire,Water,Air", {1, 3}, {2, 3},
         100 + 10 + 100 + 20, 1, "new_element"},
        {"three partners at once",
         {{{2, 4}, "Fire"}, {{2, 3}, "Water"}, {{2, 2}, "Air"}, {{3, 3}, "Air"}, {{1, 3}, "Air"}},
         "Lava,Fire,Water,Air", {2, 4}, {2, 3}, 100 + 10 + 100 + 3 * 40, 3, "new_element"},
        {"two results from a horizontal move clear the row",
         {{{1, 3}, "Earth"}, {{2, 3}, "Fire"}}, "Lava,Fire,Earth,Ash", {1, 3}, {2, 3}, 4 * 10 + 30, 0,
         "old_element"},
        {"two results from a vertical move clear the first cell's column",
         {{{4, 2}, "Earth"}, {{4, 3}, "Fire"}}, "Lava,Fire,Earth,Ash", {4, 2}, {4, 3}, 5 * 10 + 30, 0,
         "old_element"},
        {"three results clear the cross through the second cell",
         {{{2, 3}, "Earth"}, {{3, 3}, "Water"}}, "Lava,Water,Earth,Sand,Stone,Dust", {2, 3}, {3, 3},
         10 * 10 + 150, 0, "old_element"},
        // Fire and Water in a corner keep the field from being a dead end.
        {"a pair that does not react", {{{2, 3}, "Fire"}, {{3, 3}, "Air"}, {{5, 0}, "Fire"}, {{5, 1}, "Water"}},
         "Lava,Fire,Air,Water", {2, 3}, {3, 3}, 0, 0,
         "no"},
    };
    for (const Case& c : cases) {
        FieldBuilder field;
        for (const auto& [cell, name] : c.tiles)
            field.put(cell.x, cell.y, name);
        Bench bench;
        bench.startWith(record(field.cells, c.opened));
        // Drops what the start itself has traced, so that a sound found below comes from the
        // match.
        bench.clearTrace();
        bench.game->tryMatch(c.first, c.second);
        runActions(bench);
        EXPECT_EQ(bench.game->getScore(), c.score) << c.what;
        EXPECT_EQ(bench.game->chainCounter(), c.chain) << c.what;
        const auto sounds = bench.trace("sound");
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), c.sound), sounds.end()) << c.what;
    }
}

TEST(DirectMatchActionsTest, AFailedPairIsBackInItsCellsAfterThreeEighthsOfASecond)
{
    Bench bench;
    bench.startWith(record(FieldBuilder().put(2, 3, "Fire").put(3, 3, "Air").put(5, 0, "Fire").put(5, 1, "Water").cells,
                           "Lava,Fire,Air,Water"));
    LayoutMatchDirect& game = *bench.game;
    game.tryMatch({2, 3}, {3, 3});
    // Three eighths of a second are 0.375 s, between the two looks at 0.35 s and 0.4 s. Until then
    // both tiles are out of the resting grid and belong to the running action.
    bench.seconds(0.35f);
    EXPECT_EQ(game.restingGrid().get(2, 3), nullptr);
    bench.seconds(0.05f);
    EXPECT_EQ(bench.at(2, 3), "Fire");
    EXPECT_EQ(bench.at(3, 3), "Air");
    EXPECT_EQ(game.getScore(), 0);
    EXPECT_TRUE(game.getFieldActions().empty());
}

TEST(DirectMatchActionsTest, ASingleResultPopsInAtTheSecondCellAndBothCellsRefill)
{
    Bench bench;
    bench.startWith(record(FieldBuilder().put(2, 3, "Fire").put(2, 4, "Water").cells, "Lava,Fire,Water"));
    LayoutMatchDirect& game = *bench.game;
    game.tryMatch({2, 3}, {2, 4});
    bench.seconds(0.3f);
    // The match has been applied: Steam is opened and shows where Water was.
    const auto& opened = game.getOpenedList();
    EXPECT_NE(std::find(opened.begin(), opened.end(), "Steam"), opened.end());
    // Steam shows at (2, 4) but is no resting tile, so both cells count as empty and the refill
    // has to bring the field back to 6 × 7 = 42.
    EXPECT_EQ(game.restingGrid().get(2, 3), nullptr);
    EXPECT_EQ(game.restingGrid().get(2, 4), nullptr);
    runActions(bench);
    // The action lists can be empty while the refill is still falling, hence the extra settling
    // before the tiles are counted.
    bench.settle();
    EXPECT_EQ(game.countTiles(game.restingGrid()), 42);
    EXPECT_EQ(count(bench.trace("event"), "event_element_reaction zarovuda"), 1);
}

TEST(DirectMatchActionsTest, DestroyingTheScreenMidChainAppliesNothing)
{
    Bench bench;
    const auto field =
        FieldBuilder().put(1, 3, "Fire").put(2, 3, "Water").put(2, 4, "Air").cells;
    const std::string saved = record(field, "Lava,Fire,Water,Air");
    bench.startWith(saved);
    bench.game->tryMatch({1, 3}, {2, 3});
    // Early enough that the match is still waiting in the list and has not been applied.
    bench.seconds(0.1f);
    ASSERT_FALSE(bench.game->getFieldActions().empty());
    // Destroying the screen must drop the waiting action, not finish it. Finishing would report a
    // reaction, change the saved record or call a service, and the three checks below look for
    // just that.
    bench.game.reset();
    EXPECT_EQ(count(bench.trace("event"), "event_element_reaction"), 0);
    EXPECT_EQ(bench.userData(), saved);
    EXPECT_TRUE(bench.services.calls.empty());
}

TEST(DirectMatchActionsTest, ASecondAppearanceAppliesNothingLeftFromTheFirst)
{
    Bench bench;
    bench.startWith(record(FieldBuilder().put(1, 3, "Fire").put(2, 3, "Water").put(2, 4, "Air").cells,
                           "Lava,Fire,Water,Air"));
    bench.game->tryMatch({1, 3}, {2, 3});
    // Steam has been made and is bumping its way to Air.
    bench.seconds(0.6f);
    ASSERT_FALSE(bench.game->getFieldActions().empty());
    // Taken after the first reaction, so its points are included. The second appearance must
    // neither lose them nor add those of the bump into Air.
    const int score = bench.game->getScore();
    bench.game->willDisappear();
    bench.game->didDisappear();
    EXPECT_EQ(bench.game->getFieldActions().size(), 0u);
    const long reactions = count(bench.trace("event"), "event_element_reaction");
    // Shown and left again before a start: the saved field stays.
    const std::string saved = bench.userData();
    bench.game->willAppear();
    bench.game->willDisappear();
    EXPECT_EQ(bench.userData(), saved);
    bench.start();
    // Time enough for the bump into Air to land if it had outlived the first appearance.
    bench.seconds(3.0f);
    EXPECT_EQ(bench.game->getScore(), score);
    EXPECT_EQ(count(bench.trace("event"), "event_element_reaction"), reactions);
    // The refill may still be under way, so resting and falling tiles are added up. A sum of 42
    // means that no cell was forgotten or filled twice.
    EXPECT_EQ(bench.game->countTiles(bench.game->restingGrid()) + bench.game->countTiles(bench.game->fallingGrid()),
              42);
}
