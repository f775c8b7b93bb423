/*
 * Checks what happens when an element lands: which neighbours react, what they turn into, what is
 * scored and what is found. Most tests place elements through a board record and call
 * resolveReactions for the cell of the landed one, without waiting for a piece to fall. The result
 * is 0 for ordinary reactions or none, 1 for a blast that clears the board, and 2 when a group of
 * the same element was converted. Grid, score, finds and events are read straight afterwards, and
 * time is run only where fading, settling or falling matters.
 */
#include "MiniGameTestSupport.h"

namespace {

using minigametest::Bench;
using minigametest::boardRecord;
using minigametest::cell;

// Serves both as input, a sprite to put on the board, and as expectation, where the name "-"
// stands for an empty cell.
struct Placed {
    int row, column;
    const char* name;
};

std::string board(const std::vector<Placed>& placed, const std::string& extra = std::string())
{
    std::vector<std::pair<int, std::string>> cells;
    for (const Placed& p : placed)
        cells.emplace_back(cell(p.row, p.column), p.name);
    return boardRecord(cells, extra);
}

// Returns "-" for an empty cell, so that it compares directly with the expected entries and a
// missing sprite gives a failed check and not a crash.
std::string nameAt(ZuzavErur& game, int row, int column)
{
    RenderedTetrisElement* sprite = game.getGrid().at(row, column).sprite;
    return sprite != nullptr ? sprite->getElementName() : std::string("-");
}

// One landing on a board held as a record: what stands, what was scored.
TEST(ZuzavErurRulesTest, LandingReactsWithItsNeighbours)
{
    // In each case the landed element is at (6, 2). One reaction pays 10 and two pay 30. A blast
    // pays 150: with two neighbours it comes on top of the 30, which makes 180, and with three it
    // stands alone. Mud that touches without reacting prevents the blast, while Mud away from the
    // landing is cleared with the rest.
    const struct {
        const char* what;
        std::vector<Placed> board;
        int result;
        int score;
        std::vector<Placed> after; // "-" for an empty cell
    } cases[] = {
        {"one reactor", {{6, 2, "Fire"}, {6, 3, "Water"}}, 0, 10, {{6, 2, "-"}, {6, 3, "Steam"}}},
        {"two touching, both react: blast", {{6, 1, "Water"}, {6, 2, "Fire"}, {6, 3, "Water"}, {6, 5, "Mud"}},
         1, 180, {{6, 1, "-"}, {6, 2, "-"}, {6, 3, "-"}, {6, 5, "-"}}},
        {"three touching, two react", {{6, 1, "Water"}, {6, 2, "Fire"}, {6, 3, "Water"}, {5, 2, "Mud"}}, 0, 30,
         {{6, 1, "Steam"}, {6, 3, "Steam"}, {5, 2, "Mud"}}},
        {"three touching, all react: blast without the 30",
         {{6, 1, "Water"}, {6, 2, "Fire"}, {6, 3, "Water"}, {5, 2, "Water"}}, 1, 150,
         {{6, 1, "-"}, {6, 3, "-"}, {5, 2, "-"}}},
        {"a same-element neighbour and its group convert",
         {{6, 0, "Fire"}, {6, 1, "Fire"}, {6, 2, "Fire"}, {6, 3, "Water"}, {5, 1, "Mud"}}, 2, 10,
         {{6, 0, "Steam"}, {6, 1, "Steam"}, {6, 3, "Steam"}, {5, 1, "Mud"}}},
        {"same element without a reaction", {{6, 2, "Earth"}, {6, 3, "Earth"}}, 0, 0,
         {{6, 2, "Earth"}, {6, 3, "Earth"}}},
    };
    for (const auto& c : cases) {
        Bench bench;
        bench.startWith(board(c.board, "survivalMode = 1;"));
        ZuzavErur& game = *bench.game;
        EXPECT_EQ(game.resolveReactions(6, 2), c.result) << c.what;
        EXPECT_EQ(game.getScore(), c.score) << c.what;
        for (const Placed& p : c.after)
            EXPECT_EQ(nameAt(game, p.row, p.column), p.name) << c.what << " at " << p.row << "," << p.column;
    }
}

TEST(ZuzavErurRulesTest, AReactionFindsItsResultsInTheGameAndThePackage)
{
    Bench bench;
    bench.startWith(board({{6, 2, "Fire"}, {6, 3, "Water"}}));
    ZuzavErur& game = *bench.game;
    bench.events.take();
    game.resolveReactions(6, 2);
    // The four start elements and Steam make five, the first number in the event below. The event
    // for the score carries the new total.
    EXPECT_EQ(game.getFoundCount(), 5);
    EXPECT_TRUE(game.findElement("Steam")->found);
    EXPECT_NE(std::find(game.getOpenList().begin(), game.getOpenList().end(), "Steam"), game.getOpenList().end());
    EXPECT_EQ(bench.events.named("e_mt_open_element"),
              std::vector<std::string>{"{ \"value\" : [ 5, 10 ], \"playAni\" : true }"});
    EXPECT_EQ(bench.events.named("e_mt_changed_score"),
              std::vector<std::string>{"{ \"value\" : [ 10 ], \"playAni\" : true }"});
    // The find is also opened in the package's own element list, not just marked within the mini
    // game.
    Game::ElementInfo* steam = bench.package()->findElement("Steam");
    ASSERT_NE(steam, nullptr);
    EXPECT_TRUE(steam->isOpened());
    // A blast still finds its results.
    Bench blast;
    blast.startWith(board({{6, 1, "Earth"}, {6, 2, "Fire"}, {6, 3, "Water"}}));
    EXPECT_EQ(blast.game->resolveReactions(6, 2), 1);
    for (const char* name : {"Steam", "Lava", "Ash"})
        EXPECT_TRUE(blast.game->findElement(name)->found) << name;
    // Fire with Water gives Steam, and Fire with Earth gives both Lava and Ash, so two reactions
    // add three finds to the four at the start. The blast leaves none of them on the board, yet
    // they count.
    EXPECT_EQ(blast.game->getFoundCount(), 7);
}

TEST(ZuzavErurRulesTest, APartnerlessResultFadesAfterItsWaitAndLocksItsCell)
{
    Bench bench;
    bench.startWith(board({{6, 2, "Water"}, {6, 3, "Water"}}));
    ZuzavErur& game = *bench.game;
    game.resolveReactions(6, 2);
    EXPECT_EQ(nameAt(game, 6, 3), "Sea");
    EXPECT_TRUE(game.getGrid().at(6, 3).sprite->isReplaced());
    // The result stays for about 1.5 s: it is still there at 1.45 s and gone at 1.55 s. The cell
    // is then empty but locked, and the range for the lock allows for the time already passed
    // since the fade.
    bench.seconds(1.45f);
    EXPECT_EQ(nameAt(game, 6, 3), "Sea");
    bench.seconds(0.1f);
    EXPECT_EQ(nameAt(game, 6, 3), "-");
    const float lock = game.getGrid().at(6, 3).lockTime;
    EXPECT_GT(lock, 0.3f);
    EXPECT_LE(lock, 0.4f);
}

TEST(ZuzavErurRulesTest, AConvertedResultIsWorthItsLevel)
{
    Bench bench;
    bench.startWith(board({{6, 2, "Fire"}, {6, 3, "Water"}, {6, 4, "Air"}}));
    ZuzavErur& game = *bench.game;
    game.resolveReactions(6, 2);
    EXPECT_EQ(game.getGrid().at(6, 3).sprite->getLevel(1), 2);
    bench.seconds(1.3f); // Steam is settled, still waiting as a result
    ASSERT_EQ(nameAt(game, 6, 3), "Steam");
    // The landed Air reacts with a result that is still waiting, which is replaced by Cloud in the
    // same cell.
    EXPECT_EQ(game.resolveReactions(6, 4), 0); // Air + Steam = Cloud over the Steam
    EXPECT_EQ(nameAt(game, 6, 3), "Cloud");
    // Each of the two reactions pays 10. The Steam used up by the second one is a result of level
    // 2, which adds 20.
    EXPECT_EQ(game.getScore(), 10 + 10 + 20);
}

TEST(ZuzavErurRulesTest, VoidComesOnceAtTheHundredthFind)
{
    std::string found = "foundElts = Air`Earth`Fire";
    // 96 repeats of Water and three other names make 99 finds, since repeats in the record count.
    // One new element is then enough to reach the hundredth.
    for (int i = 0; i < 96; ++i)
        found += "`Water";
    Bench bench;
    bench.startWith(board({{6, 2, "Fire"}, {6, 3, "Water"}, {6, 4, "Earth"}, {6, 5, "Fire"}},
                          found + "; survivalMode = 1;"));
    ZuzavErur& game = *bench.game;
    EXPECT_EQ(game.getFoundCount(), 99);
    game.resolveReactions(6, 2); // Steam: 100, then Void
    EXPECT_TRUE(game.findElement("Void")->found);
    EXPECT_EQ(game.getFoundCount(), 101);
    game.resolveReactions(6, 5); // Lava and Ash
    // Lava and Ash add two to 101. A second Void would show here as 104.
    EXPECT_EQ(game.getFoundCount(), 103);
}

TEST(ZuzavErurRulesTest, TheTargetIsTwoReactionsAwayOrNone)
{
    Bench bench;
    bench.startWith(board({}));
    // The draw depends on the seed, so both elements that are two reactions away are accepted.
    // Steam is one step from the start elements, and Cloud needs that Steam and Air.
    const std::string target = bench.game->getTarget().getName();
    EXPECT_TRUE(target == "Cloud" || target == "Glass") << target;
    EXPECT_EQ(bench.events.named("e_mt_bonus_ele").size(), 1u);

    Bench none;
    // Earth alone reacts with nothing here, not even with itself, so no target can be reached. The
    // name stays empty and no event is sent.
    none.startWith(board({}, "foundElts = Earth;"));
    EXPECT_EQ(none.game->getTarget().getName(), "");
    EXPECT_TRUE(none.events.named("e_mt_bonus_ele").empty());
}

TEST(ZuzavErurRulesTest, ShowingTheTargetPays300AndChoosesAnother)
{
    // Found: the start four; the target is Cloud or Glass, and the board holds
    // a Steam that makes Cloud.
    for (unsigned seed = 1; seed < 40; ++seed) {
        // Which target is drawn depends on the seed, so seeds are tried until one gives Cloud. The
        // test then ends at its first match, and fails if none of the 39 seeds gives one.
        Bench bench(seed);
        bench.startWith(board({{6, 2, "Air"}, {6, 3, "Steam"}}));
        if (bench.game->getTarget().getName() != "Cloud")
            continue;
        bench.game->resolveReactions(6, 2);
        // The reaction of Air with Steam pays its usual 10 and the shown target 300 more.
        EXPECT_EQ(bench.game->getScore(), 10 + 300);
        EXPECT_NE(bench.game->getTarget().getName(), "Cloud");
        return;
    }
    FAIL() << "no seed chose Cloud";
}

TEST(ZuzavErurRulesTest, KidsSafeIgnoresAnAdultResultButTheNeighbourStillTouches)
{
    const std::vector<Placed> placed = {{6, 1, "Steam"}, {6, 2, "Air"}, {6, 3, "Earth"}};
    {
        Bench bench;
        bench.startWith(board(placed, "foundElts = Air`Earth`Fire`Water`Steam;"));
        // Air reacts with Steam to Cloud and with Earth to Wine. Both neighbours react, hence the
        // blast.
        EXPECT_EQ(bench.game->resolveReactions(6, 2), 1); // Cloud and Wine: a blast
    }
    Bench bench(7, true);
    bench.startWith(board(placed, "foundElts = Air`Earth`Fire`Water`Steam;"));
    EXPECT_EQ(bench.game->findElement("Wine"), nullptr);
    // With kids-safe on, Wine is not in the game and Earth has nothing to give. One reaction is
    // left, so there is no blast, the score is 10 and Earth stays where it was.
    EXPECT_EQ(bench.game->resolveReactions(6, 2), 0);
    EXPECT_EQ(bench.game->getScore(), 10);
    EXPECT_EQ(nameAt(*bench.game, 6, 1), "Cloud");
    EXPECT_EQ(nameAt(*bench.game, 6, 3), "Earth");
}

TEST(ZuzavErurRulesTest, UnsupportedSpritesFallAndReactWhereTheyLand)
{
    Bench bench;
    bench.startWith(board({{3, 2, "Fire"}, {6, 2, "Water"}}, "survivalMode = 1;"));
    ZuzavErur& game = *bench.game;
    // Fire falls from row 3 to row 5, above the Water: 104 units, or about 0.7 s. The rest of the
    // 1.2 s leaves time for the landing and its reaction, which turns the Water into Steam.
    bench.seconds(1.2f); // 150 units a second, two cells
    EXPECT_EQ(nameAt(game, 3, 2), "-");
    EXPECT_EQ(nameAt(game, 6, 2), "Steam");
    EXPECT_EQ(game.getScore(), 10);
}

} // namespace
