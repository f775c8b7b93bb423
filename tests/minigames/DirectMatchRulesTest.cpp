// The direct-match rules as plain functions: possible moves, start delays,
// line and cross cells, points, the level table, record names, and the
// element pool's weights and draw.
#include "minigames/MiniGameRandom.h"
#include "minigames/directmatch/ElementPool.h"
#include "minigames/directmatch/MatchRules.h"
#include "tutorial/PairReaction.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rules = zo_directmatch::rules;
using rules::Cell;
using rules::Move;

namespace {

// Fire + Water = Steam, Water + Water = Sea, Earth + Fire = Lava, Ash.
struct Table {
    // Each row gives two sources, then up to three results with "" in the unused places. The third
    // row is the one with two results.
    std::vector<PairReaction> records{{"Fire", "Water", "Steam", "", "", false},
                                      {"Water", "Water", "Sea", "", "", false},
                                      {"Earth", "Fire", "Ash", "Lava", "", false}};
    const PairReaction* find(const std::string& a, const std::string& b) const
    {
        return findPairReaction(records, a, b);
    }
};

} // namespace

TEST(DirectMatchRulesTest, AReactingPairIsListedOnceFromEachSide)
{
    // Column 0: Fire over Water, column 1: Earth, Air; a 2 × 2 field.
    const std::map<std::pair<int, int>, std::string> field{
        {{0, 0}, "Fire"}, {{0, 1}, "Water"}, {{1, 0}, "Air"}, {{1, 1}, "Air"}};
    Table table;
    // The field reader returns null for a cell with no tile. The pointers it returns point into
    // `field`, which outlives the call.
    const auto moves = rules::findMoves(
        2, 2,
        [&](int c, int r) -> const std::string* {
            auto it = field.find({c, r});
            return it == field.end() ? nullptr : &it->second;
        },
        [&](const std::string& a, const std::string& b) { return table.find(a, b) != nullptr; });
    // A move is the column and row of the moved tile, then those of its target: {0, 0, 0, 1} is
    // Fire onto Water, {0, 1, 0, 0} is Water onto Fire. The vectors are compared in order, so the
    // scan order counts too. Air touches both tiles but has no row in the table, so it adds no
    // move.
    EXPECT_EQ(moves, (std::vector<Move>{{0, 0, 0, 1}, {0, 1, 0, 0}}));
}

TEST(DirectMatchRulesTest, StartDelaysFollowTheTileBelowThenTheColumnToTheLeft)
{
    // Remaining delays of falling tiles by cell; absent cells hold none.
    struct Case {
        const char* what;
        std::map<std::pair<int, int>, float> falling;
        int column;
        int row;
        float delay;
    };
    // Where the tile below decides, 0.0625 s is added to its delay: 0.1 gives 0.1625. A tile below
    // with 0.0 left still counts and gives 0.0625. The case to the left expects the 0.5 held two
    // columns away, not the 0.25 of the neighbouring column, and nothing is added to it.
    const Case cases[] = {
        {"nothing falls", {}, 2, 3, 0.0f},
        {"the tile below", {{{2, 5}, 0.1f}}, 2, 3, 0.1625f},
        {"the first one below counts", {{{2, 4}, 0.0f}, {{2, 6}, 0.5f}}, 2, 3, 0.0625f},
        {"a column to the left", {{{0, 6}, 0.5f}, {{1, 2}, 0.125f}, {{1, 6}, 0.25f}}, 2, 3, 0.5f},
        {"above does not count", {{{2, 1}, 0.5f}}, 2, 3, 0.0f},
        {"right does not count", {{{3, 6}, 0.5f}}, 2, 3, 0.0f},
    };
    for (const Case& c : cases) {
        const float delay = rules::startDelay(6, 7, c.column, c.row, [&](int col, int r) {
            // Zero is a real remaining delay, so a cell without a falling tile has to answer with
            // a negative number.
            auto it = c.falling.find({col, r});
            return it == c.falling.end() ? -1.0f : it->second;
        });
        EXPECT_FLOAT_EQ(delay, c.delay) << c.what;
    }
}

TEST(DirectMatchRulesTest, LinesAndCrossesSplitAtTheMove)
{
    std::vector<Cell> a;
    std::vector<Cell> b;
    // A horizontal move in row 3 from (1, 3) to (2, 3): the row.
    rules::lineCells({1, 3}, {2, 3}, 6, 7, a, b);
    EXPECT_EQ(a, (std::vector<Cell>{{0, 3}}));
    // The first cell of the move opens the second part, so the two parts together cover the row
    // without a gap or a repeat.
    EXPECT_EQ(b, (std::vector<Cell>{{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    // A vertical move from (4, 2) down: the first cell's column.
    rules::lineCells({4, 2}, {4, 3}, 6, 7, a, b);
    // The vectors still hold the row from the call before, so `lineCells` must replace their
    // contents, not append. The first part is listed from the edge inwards and its last cell lies
    // next to the move.
    EXPECT_EQ(a, (std::vector<Cell>{{4, 0}, {4, 1}}));
    EXPECT_EQ(b.front(), (Cell{4, 2}));
    // Rows 2 to 6 of column 4 make five cells, the moved cell included.
    EXPECT_EQ(b.size(), 5u);

    std::vector<Cell> left;
    std::vector<Cell> right;
    std::vector<Cell> up;
    std::vector<Cell> down;
    rules::crossCells({2, 1}, 6, 7, left, right, up, down);
    EXPECT_EQ(left, (std::vector<Cell>{{0, 1}, {1, 1}}));
    // Columns 2 to 5 make four cells, so the centre belongs to the right arm. It is in the lower
    // arm as well, where rows 1 to 6 make six. Code that walks all four arms meets the centre
    // twice.
    EXPECT_EQ(right.size(), 4u);
    EXPECT_EQ(up, (std::vector<Cell>{{2, 0}}));
    EXPECT_EQ(down.size(), 6u);
}

TEST(DirectMatchRulesTest, PointsLevelsAndRecordNames)
{
    EXPECT_EQ(rules::newElementPoints(2), 200);
    // A count of zero still earns 10 points.
    EXPECT_EQ(rules::singleResultPoints(0), 10);
    EXPECT_EQ(rules::singleResultPoints(3), 40);
    EXPECT_EQ(rules::linePoints(4), 70);
    EXPECT_EQ(rules::crossPoints(9), 240);

    std::map<std::string, std::string> texts{{"BEJ_LVL_03_INFO", "Open %d!"}};
    // A missing text comes back as its key, which is why level 0 shows "BEJ_LVL_01_INFO". The map
    // is captured by reference, so the change made further down reaches the next table.
    auto text = [&](const char* key) { return texts.count(key) != 0 ? texts[key] : std::string(key); };
    const auto levels = rules::buildLevelTable(150, text);
    // The loop below indexes five entries, so a shorter table has to end the test here.
    ASSERT_EQ(levels.size(), 5u);
    const int goals[] = {30, 60, 100, 150, 150};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(levels[i].goal, goals[i]) << i;
    EXPECT_EQ(levels[0].text, "BEJ_LVL_01_INFO");
    // The number put into the text is the 150 passed in, not this level's own goal of 100.
    EXPECT_EQ(levels[2].text, "Open 150!");
    EXPECT_EQ(levels[4].text, "");
    // A translation that does not take one integer shows unformatted.
    texts["BEJ_LVL_03_INFO"] = "%s%s";
    // Formatting "%s%s" with one integer would read string pointers that were never passed, so the
    // text must be checked before it is used as a format.
    EXPECT_EQ(rules::buildLevelTable(150, text)[2].text, "%s%s");

    // The second argument is the highest level allowed, itself included.
    EXPECT_EQ(rules::clampLevel(9, 4), 4);
    EXPECT_EQ(rules::clampLevel(-2, 4), 0);
    EXPECT_EQ(rules::joinList({}), "");
    // An empty name keeps its place between the commas, so the names after it keep their index.
    EXPECT_EQ(rules::joinList({"Fire", "", "Air"}), "Fire,,Air");
    // These characters separate names, entries and keys from values in the saved record, so a name
    // holding one could not be read back.
    for (const char* bad : {"a,b", "a;b", "a=b"})
        EXPECT_FALSE(rules::isRecordSafeName(bad)) << bad;
    EXPECT_TRUE(rules::isRecordSafeName("Odd One"));
}

TEST(DirectMatchRulesTest, PoolWeightsCountNewResultsTenAndKnownOnesThree)
{
    Table table;
    auto lookup = [&](const std::string& a, const std::string& b) { return table.find(a, b); };
    zo_directmatch::ElementPool pool;
    pool.addNames({"Fire", "Water", "Air"}, lookup);
    // Fire: Water → Steam (new) = 10. Water: Fire → Steam 10, itself → Sea 10.
    EXPECT_EQ(pool.find("Fire")->weight, 10);
    EXPECT_EQ(pool.find("Water")->weight, 20);
    // Air reacts with nothing in the pool: never drawn.
    EXPECT_TRUE(pool.find("Air")->excluded);
    // With Steam in the pool, Fire + Water no longer makes something new and drops from 10 to 3.
    // Water keeps 10 for the unknown Sea, so it has 3 + 10 = 13.
    pool.addNames({"Steam"}, lookup);
    EXPECT_EQ(pool.find("Fire")->weight, 3);
    EXPECT_EQ(pool.find("Water")->weight, 13);

    MiniGameRandom random(5);
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(pool.draw(random));
    // Steam has no reaction in the table, so it must be missing here just like Air. The fixed seed
    // repeats the same 200 draws on every run.
    EXPECT_EQ(drawn, (std::set<std::string>{"Fire", "Water"}));

    zo_directmatch::ElementPool empty;
    EXPECT_EQ(empty.draw(random), "");
    empty.addNames({"Air"}, lookup);
    // A pool whose entries are all excluded answers like an empty one, so a caller has to be ready
    // for "".
    EXPECT_EQ(empty.draw(random), "");
}
