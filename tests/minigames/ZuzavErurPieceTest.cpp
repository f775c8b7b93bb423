/*
 * Drives the falling piece of a game by counted frames and by touch events, and checks where the
 * piece, its aim and the queue end up. Each test builds its own Bench and starts it either from a
 * seed or from a board record that fixes the obstacles, then feeds frames or touches and reads the
 * state back through the game's getters. Touch positions are worked out from the piece's own
 * position, with 52 units to a cell and 26 to a half step. Where a test compares events, it first
 * takes those already recorded, so that the start does not mix with the action under test.
 */
#include "MiniGameTestSupport.h"

#include "minigames/RenderedTetrisElementAim.h"

namespace {

using minigametest::Bench;
using minigametest::boardRecord;
using minigametest::cell;

// Column 2 is the only free-most column (the others hold Mud, column 0
// nearly full, column 4 full), so the piece comes in at (0, 2).
std::string channelBoard()
{
    std::vector<std::pair<int, std::string>> cells;
    // Rows 2 to 6 of column 0 are filled, which leaves two free cells there. Columns 1, 3 and 5
    // keep five each, column 4 none and column 2 all seven, so column 2 has the most room without
    // a tie.
    for (int row = 2; row < 7; ++row)
        cells.emplace_back(cell(row, 0), "Mud");
    for (int row = 0; row < 7; ++row)
        cells.emplace_back(cell(row, 4), "Mud");
    for (int column : {1, 3, 5}) {
        cells.emplace_back(cell(5, column), "Mud");
        cells.emplace_back(cell(6, column), "Mud");
    }
    return boardRecord(cells);
}

TEST(ZuzavErurPieceTest, EqualSeedsQueueAlike)
{
    std::vector<std::string> first;
    {
        // The block ends the first bench before the second is built with the same seed, so the two
        // games never exist side by side.
        Bench bench(11);
        bench.start();
        first = bench.game->getQueue();
        // The piece is added to the queue's three names, so four draws are compared and not just
        // the ones still waiting.
        first.push_back(bench.game->getPiece()->getElementName());
    }
    Bench bench(11);
    bench.start();
    std::vector<std::string> second = bench.game->getQueue();
    second.push_back(bench.game->getPiece()->getElementName());
    EXPECT_EQ(first, second);
    EXPECT_EQ(bench.game->getQueue().size(), 3u);
}

TEST(ZuzavErurPieceTest, PieceFallsInHalfCellsAtTheDifficultysPace)
{
    Bench bench;
    bench.startWith(boardRecord({}));
    ZuzavErur& game = *bench.game;
    ASSERT_NE(game.getPiece(), nullptr);
    const float y0 = game.getPiece()->getPosition().y;
    EXPECT_NEAR(game.getFallInterval(), 3.5f, 1e-5f); // chosen before the difficulty was first computed
    // A cell is crossed in two steps of 26 units, each after half the interval: 3.5 s gives a step
    // at 1.75 s. 103 frames stop just short of it, and three more pass it.
    bench.frame(103);                                  // 1.73 s
    EXPECT_EQ(game.getPiece()->getPosition().y, y0);
    bench.frame(3); // past 1.75 s
    EXPECT_EQ(game.getPiece()->getPosition().y, y0 + 26.0f);
    bench.frame(106); // past 3.5 s: the first cell
    EXPECT_EQ(game.getPiece()->getPosition().y, y0 + 52.0f);
    EXPECT_NEAR(game.getDifficulty(), 0.3f, 1e-5f);
    // The interval has shrunk once the first cell is done. Half of 2.81 s is 1.405 s, so 80 more
    // frames must show no movement and four further ones the next half step.
    EXPECT_NEAR(game.getFallInterval(), 2.81f, 1e-4f);
    bench.frame(80);
    EXPECT_EQ(game.getPiece()->getPosition().y, y0 + 52.0f);
    bench.frame(4); // 1.405 s after the first cell: the next half step
    EXPECT_EQ(game.getPiece()->getPosition().y, y0 + 78.0f);
}

TEST(ZuzavErurPieceTest, SwipeDropsEitherWay)
{
    for (int direction : {1, -1}) {
        Bench bench;
        bench.startWith(channelBoard());
        ZuzavErur& game = *bench.game;
        RenderedTetrisElement* piece = game.getPiece();
        ASSERT_NE(piece, nullptr);
        const ofPoint start = piece->getPosition();
        EXPECT_EQ(start.x, game.cellCentre(0, 2).x);
        EXPECT_TRUE(game.onTouchDown(static_cast<int>(start.x), 200));
        EXPECT_FALSE(game.onTouchMoved(static_cast<int>(start.x), 200 + 30 * direction));
        // The drop comes from one long move: 30 units are not taken, but a further 52 in a single
        // event are. The sign of the direction makes no difference, so a swipe up drops the piece
        // too.
        EXPECT_TRUE(game.onTouchMoved(static_cast<int>(start.x), 200 + 30 * direction + 52 * direction));
        EXPECT_EQ(piece->getPosition().y, game.cellCentre(6, 2).y) << direction;
        EXPECT_EQ(game.getAim(), nullptr);
        // The swipe puts the piece at its landing height at once, but it is the next frame that
        // hands the same sprite to the grid cell.
        bench.frame();
        EXPECT_EQ(game.getGrid().at(6, 2).sprite, piece) << direction;
        game.onTouchUp(static_cast<int>(start.x), 200);
    }
}

TEST(ZuzavErurPieceTest, DraggingNeverRisesAndStopsAtTheFirstCellNotFree)
{
    Bench bench;
    bench.startWith(channelBoard());
    ZuzavErur& game = *bench.game;
    RenderedTetrisElement* piece = game.getPiece();
    ASSERT_NE(piece, nullptr);
    const ofPoint start = piece->getPosition();
    const int x = static_cast<int>(start.x);
    const int y = static_cast<int>(start.y);
    game.onTouchDown(x, y);
    game.onTouchMoved(x + 3 * 52, y - 30); // right, and up
    // Three cells to the right of column 2 would be column 5. The piece goes cell by cell and
    // stops before the first one taken, so free cells beyond column 4 are out of reach.
    EXPECT_EQ(piece->getPosition().x, game.cellCentre(0, 3).x); // column 4 is full
    EXPECT_EQ(piece->getPosition().y, start.y);
    // Down in steps shorter than a swipe.
    for (int dy : {0, 26, 52, 78, 104})
        game.onTouchMoved(x + 52, y + dy);
    // 104 units are two cells of 52, which takes the piece from row 0 to row 2. The finger moves
    // 26 at a time, because a longer move could count as a swipe and drop the piece.
    EXPECT_EQ(piece->getPosition().y, game.cellCentre(2, 3).y);
    for (int dy : {130, 156, 182, 208, 234})
        game.onTouchMoved(x + 52, y + dy);
    // 234 units would reach beyond row 4, but Mud in row 5 of column 3 holds the piece there.
    EXPECT_EQ(piece->getPosition().y, game.cellCentre(4, 3).y); // column 3 is taken from row 5
    game.onTouchMoved(x, y + 208); // back left: row 4 of column 2 is free
    EXPECT_EQ(piece->getPosition().x, game.cellCentre(4, 2).x);
    EXPECT_EQ(piece->getPosition().y, game.cellCentre(4, 2).y);
    game.onTouchMoved(x, y + 170); // never up
    EXPECT_EQ(piece->getPosition().y, game.cellCentre(4, 2).y);
}

TEST(ZuzavErurPieceTest, AQuickShortTapSwapsWithTheQueueFront)
{
    Bench bench;
    bench.startWith(channelBoard());
    ZuzavErur& game = *bench.game;
    RenderedTetrisElement* piece = game.getPiece();
    const std::string before = piece->getElementName();
    const std::string front = game.getQueue().front();
    const int x = static_cast<int>(piece->getPosition().x);
    // Empties the recorded events, so that the exact comparison below sees what the swap sends and
    // nothing from the start.
    bench.events.take();
    game.onTouchDown(x, 100);
    bench.frame(5);
    // Five frames and 10 units of travel still count as a tap. Below, 15 units without a frame and
    // 20 frames without travel each fail, so both limits are tested alone.
    game.onTouchUp(x + 10, 100);
    // The sprite pointer taken before the tap stays valid: the swap changes the element it shows.
    // The aim follows it, and the old element goes to the front of the queue.
    EXPECT_EQ(piece->getElementName(), front);
    EXPECT_EQ(game.getAim()->getElementName(), front);
    EXPECT_EQ(game.getQueue().front(), before);
    EXPECT_EQ(bench.events.named("e_mt_slot_2"),
              std::vector<std::string>{"{ \"element\" : { \"name\" : \"" + before +
                                       "\", \"frame\" : \"transparency\", \"size\" : { \"slotSize\" : true } } }"});
    // Too far or too long: no swap.
    game.onTouchDown(x, 100);
    game.onTouchUp(x + 15, 100);
    EXPECT_EQ(piece->getElementName(), front);
    game.onTouchDown(x, 100);
    bench.frame(20);
    game.onTouchUp(x, 100);
    EXPECT_EQ(piece->getElementName(), front);
}

TEST(ZuzavErurPieceTest, TheAimHidesWhenThePieceIsLessThanACellAbove)
{
    Bench bench;
    bench.startWith(channelBoard());
    ZuzavErur& game = *bench.game;
    RenderedTetrisElementAim* aim = game.getAim();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->getPosition().y, game.cellCentre(6, 2).y);
    EXPECT_TRUE(aim->shown);
    const int x = static_cast<int>(game.getPiece()->getPosition().x);
    int y = static_cast<int>(game.getPiece()->getPosition().y);
    game.onTouchDown(x, y);
    for (int step = 0; step < 10; ++step) // down to row 5, 40 units at a time
        game.onTouchMoved(x, y += 26);
    // Ten moves of 26 make 260 units, which is five cells, so the piece is in row 5 directly above
    // the aim in row 6.
    EXPECT_EQ(game.getPiece()->getPosition().y, game.cellCentre(5, 2).y);
    EXPECT_FALSE(aim->shown);
}

TEST(ZuzavErurPieceTest, AFullTopRowEndsTheGameAtTheNextSpawn)
{
    std::vector<std::pair<int, std::string>> cells;
    // 42 is 6 columns by 7 rows, so no cell is left for a piece to enter. The game ends during the
    // start itself, and all 42 sprites are moved to the dying list.
    for (int i = 0; i < 42; ++i)
        cells.emplace_back(i, "Mud");
    Bench bench;
    bench.startWith(boardRecord(cells));
    EXPECT_EQ(bench.game->getState(), ZuzavErur::State::GameOverClearing);
    EXPECT_EQ(bench.game->getPiece(), nullptr);
    EXPECT_EQ(bench.game->getDyingList().size(), 42u);
}

} // namespace
