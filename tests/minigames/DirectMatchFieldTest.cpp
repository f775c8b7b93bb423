// The direct-match field on the real screen: a new game, the deal, falling
// and refilling, dead ends, swipes and taps, hints, keys and HUD words.
#include "DirectMatchTestSupport.h"

#include <algorithm>

using namespace directmatchtest;

namespace {

// Reads the field column by column, each from the top row down, so two lists are equal only when
// each cell holds the same element. The callers settle the bench first, so that the tiles are at
// rest when they are read.
std::vector<std::string> dealt(Bench& bench)
{
    std::vector<std::string> names;
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 7; ++r)
            names.push_back(bench.at(c, r));
    }
    return names;
}

} // namespace

TEST(DirectMatchFieldTest, ANewGameOpensTheStartElementsAndTheirResultsAndDealsAFullField)
{
    Bench bench;
    bench.start();
    const auto& opened = bench.game->getOpenedList();
    // An ASSERT, because the next check reads up to begin() + 4 and would run past the end of a
    // shorter list.
    ASSERT_GE(opened.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + 4),
              (std::vector<std::string>{"Fire", "Water", "Earth", "Air"}));
    for (const char* result : {"Steam", "Sea", "Lava", "Ash", "Wine", "Sand", "Stone", "Dust"})
        EXPECT_NE(std::find(opened.begin(), opened.end(), result), opened.end()) << result;
    // The tiles of a new game begin in the falling grid and change over to the resting grid as
    // they land, which is why the same 42 are counted there after settling.
    EXPECT_EQ(bench.game->countTiles(bench.game->fallingGrid()), 42);
    const auto events = bench.trace("event");
    // Built from the real size of the list, so the check holds however many results the start
    // elements have. It is looked for inside the line, since the name of the event may stand
    // before it.
    const std::string open =
        "e_bj_open_element { \"value\" : [ " + std::to_string(opened.size()) + ", 30 ], \"playAni\" : false }";
    EXPECT_NE(std::find_if(events.begin(), events.end(),
                           [&](const std::string& line) { return line.find(open) != std::string::npos; }),
              events.end());
    bench.settle();
    EXPECT_EQ(bench.game->countTiles(bench.game->restingGrid()), 42);
}

TEST(DirectMatchFieldTest, TwoStartsWithOneSeedDealTheSameField)
{
    // Kept outside the block, so the first bench is gone before the second is made and the two
    // share nothing but the seed.
    std::vector<std::string> first;
    {
        Bench bench(11);
        bench.start();
        bench.settle();
        first = dealt(bench);
    }
    Bench bench(11);
    bench.start();
    bench.settle();
    EXPECT_EQ(dealt(bench), first);
}

TEST(DirectMatchFieldTest, TilesAboveAHoleFallOneAfterAnotherAndTheColumnToTheRightWaits)
{
    Bench bench;
    // Column 1 holds Fire and Ash at the top; holes are made below them directly.
    FieldBuilder field;
    field.put(1, 0, "Fire").put(1, 1, "Ash");
    bench.startWith(record(field.cells, "Lava,Fire,Ash"));
    bench.settle();
    LayoutMatchDirect& game = *bench.game;
    // Take (1, 4) and (2, 5) out and refill as after an action.
    delete game.takeTile(1, 4);
    // takeTile hands the tile over to the caller, who has to delete it.
    delete game.takeTile(2, 5);
    // A falling tile is filed under the cell it will land on, not the one it left. The tile that
    // rested at (1, 3) is therefore found at (1, 4) in the falling grid.
    game.settleField();
    // Below the holes nothing moves.
    EXPECT_NE(game.restingGrid().get(1, 5), nullptr);
    EXPECT_NE(game.restingGrid().get(1, 6), nullptr);
    EXPECT_NE(game.restingGrid().get(2, 6), nullptr);
    // The -1 stands for a cell without a falling tile or a tile without an effector. It equals
    // none of the expected start times, so a missing tile fails the check instead of crashing the
    // test.
    auto startOf = [&](int c, int r) {
        RenderedMatch2Element* tile = game.fallingGrid().get(c, r);
        return tile == nullptr || tile->getEffectors().empty() ? -1.0f : tile->getEffectors().front()->start;
    };
    // Column 1: rows 0..3 fell one cell, bottom first, 1/16 s apart.
    EXPECT_FLOAT_EQ(startOf(1, 4), 0.0f);
    // Each row further up adds one step: row 3 starts at 0.0625 s, and row 1, three steps above
    // the lowest falling tile, at 3 × 0.0625 = 0.1875 s. Column 2 counts on in the same way from
    // its own start, 0.25 + 0.0625 = 0.3125 s for row 4.
    EXPECT_FLOAT_EQ(startOf(1, 3), 0.0625f);
    EXPECT_FLOAT_EQ(startOf(1, 1), 0.1875f);
    // Column 2 starts a quarter second after the nearest falling tile to its left (row 4 of column 1).
    EXPECT_FLOAT_EQ(startOf(2, 5), 0.25f);
    EXPECT_FLOAT_EQ(startOf(2, 4), 0.3125f);
    // Nothing passes its target; all come to rest on their cells.
    bench.settle();
    // Fire and Ash were put in rows 0 and 1 and are now one row lower, since the column had a
    // single hole.
    EXPECT_EQ(bench.at(1, 1), "Fire");
    EXPECT_EQ(bench.at(1, 2), "Ash");
    // Compared exactly: a tile must end on the centre of its cell and not merely close to it, or
    // small errors would add up over several falls.
    EXPECT_EQ(game.restingGrid().get(1, 1)->getPosition().y, game.cellCentre(1, 1).y);
}

TEST(DirectMatchFieldTest, LandingClicksPlayAtMostTenTimesASecond)
{
    Bench bench;
    bench.start();
    bench.settle();
    const auto sounds = bench.trace("sound");
    const auto clicks = std::count(sounds.begin(), sounds.end(), "element_click");
    // 42 tiles land over about a second and a half.
    EXPECT_GT(clicks, 2);
    // Ten a second over about a second and a half make some 15 clicks, and 20 leaves a margin. One
    // click for each tile would give 42.
    EXPECT_LE(clicks, 20);
}

TEST(DirectMatchFieldTest, AFieldWithoutReactingNeighboursShufflesAsSoonAsItRests)
{
    Bench bench;
    // Left as it is, the field is Lava in each cell, and Lava does not react with itself.
    FieldBuilder field;
    bench.startWith(record(field.cells, "Lava"));
    // A loaded field rests at once: the start finds the dead end.
    EXPECT_EQ(bench.game->getShuffleActions().size(), 1u);
    // The shuffle takes the tiles out of the resting grid as it begins, so the count is 0 before a
    // single frame has run.
    EXPECT_EQ(bench.game->countTiles(bench.game->restingGrid()), 0);
}

TEST(DirectMatchFieldTest, SwipesCountFromSixUnitsAndTiesAreVertical)
{
    struct Case {
        const char* what;
        int dx;
        int dy;
        bool attempted;
        Cell target;
    };
    // Cells are column and row, and y grows downwards. From (2, 3) a move of (6, 6) is as wide as
    // it is high, counts as vertical and so aims at (2, 4), not at (3, 3).
    const Case cases[] = {
        {"five units do nothing", 5, 0, false, {}},
        {"six units right", 6, 0, true, {3, 3}},
        {"six units up", 0, -6, true, {2, 2}},
        {"a tie goes down", 6, 6, true, {2, 4}},
        {"a tie goes up", -6, -6, true, {2, 2}},
    };
    for (const Case& c : cases) {
        Bench bench;
        // The pair in column 0 gives the field a possible move, so no shuffle gets in the way. The
        // swiped tiles are Lava and cannot react, which makes each attempt a failed one.
        bench.startWith(record(FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").cells, "Lava,Fire,Water"));
        LayoutMatchDirect& game = *bench.game;
        const ofPoint centre = game.cellCentre(2, 3);
        // The touch and the move start from the same cut-off whole numbers, so the distance is
        // exactly dx and dy and five units cannot turn into six.
        const int x = static_cast<int>(centre.x);
        const int y = static_cast<int>(centre.y);
        ASSERT_TRUE(game.fieldTouchDown(x, y)) << c.what;
        EXPECT_EQ(game.fieldTouchMoved(x + c.dx, y + c.dy), c.attempted) << c.what;
        if (!c.attempted) {
            EXPECT_TRUE(game.getFieldActions().empty()) << c.what;
            continue;
        }
        // A failed attempt took both tiles.
        EXPECT_EQ(game.restingGrid().get(2, 3), nullptr) << c.what;
        EXPECT_EQ(game.restingGrid().get(c.target.x, c.target.y), nullptr) << c.what;
        // While it runs, further swipes and taps are ignored.
        game.fieldTouchDown(static_cast<int>(game.cellCentre(4, 4).x), static_cast<int>(game.cellCentre(4, 4).y));
        // Ten units would be more than enough for a swipe at any other time, so the refusal comes
        // from the running action alone.
        EXPECT_FALSE(game.fieldTouchMoved(static_cast<int>(game.cellCentre(4, 4).x) + 10,
                                          static_cast<int>(game.cellCentre(4, 4).y)))
            << c.what;
        game.fieldTouchUp(static_cast<int>(game.cellCentre(4, 4).x), static_cast<int>(game.cellCentre(4, 4).y));
        // A default Cell stands for no selection.
        EXPECT_EQ(game.getSelected(), (Cell{})) << c.what;
    }
}

TEST(DirectMatchFieldTest, TapsSelectShakeAndMatchNeighbours)
{
    Bench bench;
    bench.startWith(record(FieldBuilder().put(2, 2, "Fire").put(3, 3, "Water").put(3, 2, "Water").cells,
                           "Lava,Fire,Water"));
    LayoutMatchDirect& game = *bench.game;
    auto tap = [&](int c, int r) {
        const ofPoint p = game.cellCentre(c, r);
        game.fieldTouchDown(static_cast<int>(p.x), static_cast<int>(p.y));
        // The finger lifts two units away from where it came down, less than the six that make a
        // swipe, so this still counts as a tap.
        game.fieldTouchUp(static_cast<int>(p.x) + 2, static_cast<int>(p.y) - 2);
    };
    tap(2, 2);
    EXPECT_EQ(game.getSelected(), (Cell{2, 2}));
    // Lets the swing move on a little. Without this the time of 0 checked below would prove
    // nothing about a restart.
    bench.seconds(0.0625f);
    // Tapping it again keeps it and restarts the swing.
    tap(2, 2);
    EXPECT_EQ(game.getSelected(), (Cell{2, 2}));
    // One effector and not two: the new swing replaces the old one instead of running beside it.
    ASSERT_EQ(game.restingGrid().get(2, 2)->getEffectors().size(), 1u);
    EXPECT_FLOAT_EQ(game.restingGrid().get(2, 2)->getEffectors().front()->time, 0.0f);
    // A diagonal tap moves the selection.
    tap(3, 3);
    EXPECT_EQ(game.getSelected(), (Cell{3, 3}));
    EXPECT_FLOAT_EQ(game.restingGrid().get(2, 2)->getRotation(), 0.0f);
    // A neighbour attempts the match.
    tap(3, 2);
    // The pair is now (3, 3) and (3, 2), both Water, because the selection has moved away from
    // Fire. An attempt clears the selection and adds one action whether or not the pair reacts.
    EXPECT_EQ(game.getSelected(), (Cell{}));
    EXPECT_EQ(game.getFieldActions().size(), 1u);
}

TEST(DirectMatchFieldTest, HintsComeAfterTenIdleSecondsThenEveryEleven)
{
    Bench bench;
    bench.startWith(record(FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").cells, "Lava,Fire,Water"));
    bench.game->chainCounter() = 0;
    // Idle from now: the countdown starts at five after a start.
    auto hints = [&] {
        const auto sounds = bench.trace("sound");
        return std::count(sounds.begin(), sounds.end(), "hint");
    };
    // In time since the start: nothing at 4.9 s, the first hint by 5.1 s, still one at 15.9 s and
    // the second by 16.3 s. So they are due at 5 s and, eleven seconds later, at 16 s.
    bench.seconds(4.9f);
    EXPECT_EQ(hints(), 0);
    bench.seconds(0.2f);
    EXPECT_EQ(hints(), 1);
    bench.seconds(10.8f);
    EXPECT_EQ(hints(), 1);
    bench.seconds(0.4f);
    EXPECT_EQ(hints(), 2);
}

TEST(DirectMatchFieldTest, KeysShuffleHintAndPause)
{
    Bench bench;
    bench.startWith(record(FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").cells, "Lava,Fire,Water"));
    LayoutMatchDirect& game = *bench.game;
    game.keyPressed('x');
    const auto sounds = bench.trace("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "hint"), 1);
    game.keyPressed('p');
    EXPECT_TRUE(game.isPaused());
    game.keyPressed('p');
    EXPECT_FALSE(game.isPaused());
    // Tried last, because the shuffle empties the resting grid within the call and would leave the
    // other keys no field to work on.
    game.keyPressed('z');
    EXPECT_EQ(game.getShuffleActions().size(), 1u);
    EXPECT_EQ(game.countTiles(game.restingGrid()), 0);
}

TEST(DirectMatchFieldTest, HudWordsWaitForTheTutorialAndTheLevelUpBoxReturnsToPlay)
{
    Bench bench;
    // The false leaves the tutorial steps open, so that one of them can be started further down.
    bench.startWith(record(FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").cells, "Lava,Fire,Water", false));
    LayoutMatchDirect& game = *bench.game;
    auto* help = new graphic::Graphic();
    help->addProperty(4, "hud");
    help->addProperty(2, "help");
    help->setCorner(ofPoint(300.0f, 0.0f));
    game.getOverlay().add(help);
    // A graphic without size holds no point: give the word directly too.
    game.handleHudCommand("help");
    EXPECT_EQ(game.getMode(), LayoutMatchDirect::kModeHelp);
    game.handleHudCommand("back");
    EXPECT_EQ(game.getMode(), LayoutMatchDirect::kModePlaying);

    game.getTutorial().requestStep("match");
    ASSERT_TRUE(game.getTutorial().isActive());
    // While a tutorial step is active the word is swallowed, so the mode must not change.
    game.handleHudCommand("log");
    EXPECT_EQ(game.getMode(), LayoutMatchDirect::kModePlaying);

    game.setMode(LayoutMatchDirect::kModeLevelUp);
    // The tag decides, not the dialog: tag 2 leaves the level-up mode alone and tag 1 ends it. The
    // pointer is null in both calls and must not be followed.
    game.dialogDidClose(nullptr, 2);
    EXPECT_EQ(game.getMode(), LayoutMatchDirect::kModeLevelUp);
    game.dialogDidClose(nullptr, 1);
    EXPECT_EQ(game.getMode(), LayoutMatchDirect::kModePlaying);
}
