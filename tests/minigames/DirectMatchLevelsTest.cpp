// Direct-match progress: level completion and the level-up box, the Void
// rule, the saved record and how damaged or foreign records are read.
#include "DirectMatchTestSupport.h"

#include "core/KeyValueRecord.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace directmatchtest;

namespace {

// Fire, Water, Earth, Air, Lava and Pebbles up to `count` names.
std::string openedList(int count)
{
    std::string list = "Fire,Water,Earth,Air,Lava";
    // Five names are fixed, so a count of 29 adds Pebble001 to Pebble024. A count below five still
    // gives the five fixed names.
    for (int i = 1; i <= count - 5; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, ",Pebble%03d", i);
        list += name;
    }
    return list;
}

// Waits for the falling tiles too, not just for the action lists. It also stops as soon as the
// mode is no longer playing, because behind the level-up box the new tiles hang still and the wait
// would otherwise use up its 1800 frames.
void runUntilIdle(Bench& bench)
{
    for (int i = 0; i < 30 * 60; ++i) {
        LayoutMatchDirect& game = *bench.game;
        if (game.getFieldActions().empty() && game.getShuffleActions().empty() && !game.isAnythingFalling())
            return;
        if (game.getMode() != LayoutMatchDirect::kModePlaying)
            return;
        bench.frame();
    }
}

// A copy of the fixture data whose element and reaction tables leave out
// every line naming `name`.
std::string fixtureDataWithout(TempDir& dir, const std::string& name)
{
    const std::string data = dir.file("data");
    std::filesystem::copy(fixtureData(), data, std::filesystem::copy_options::recursive);
    for (const char* table : {"/elements.xml", "/reactions.xml"}) {
        std::ifstream in(data + table);
        std::ostringstream kept;
        for (std::string line; std::getline(in, line);) {
            // The name is matched together with its brackets or quotes, so a longer name that
            // merely contains it stays. Whole lines are dropped, which works only while each entry
            // that has to go stands on a line of its own.
            if (line.find(">" + name + "<") == std::string::npos && line.find("\"" + name + "\"") == std::string::npos)
                kept << line << "\n";
        }
        // The table is written back to the path it was read from, so the reader is closed first.
        in.close();
        dir.write(std::string("data") + table, kept.str());
    }
    return data;
}

// Counts the message boxes asked for so far; other service calls in the same list are passed over.
long boxes(Bench& bench)
{
    return std::count_if(bench.services.calls.begin(), bench.services.calls.end(),
                         [](const std::string& call) { return call.rfind("box ", 0) == 0; });
}

} // namespace

TEST(DirectMatchLevelsTest, TheThirtiethElementCompletesLevelOneOnceTheFieldRests)
{
    Bench bench;
    // 29 opened; Fire + Water opens Steam, the 30th.
    bench.startWith(record(FieldBuilder().put(2, 3, "Fire").put(2, 4, "Water").cells, openedList(29)));
    LayoutMatchDirect& game = *bench.game;
    // With 29 names the level must not be completed by merely resting, so a second passes without
    // a box.
    bench.seconds(1.0f);
    EXPECT_EQ(boxes(bench), 0);
    EXPECT_EQ(game.getLevelIndex(), 0);
    game.tryMatch({2, 3}, {2, 4});
    // The field spins away once the refill has come to rest, then the box shows.
    runUntilIdle(bench);
    // An ASSERT, because back() in the next check may not be called on an empty list.
    ASSERT_EQ(boxes(bench), 1);
    EXPECT_NE(bench.services.calls.back().find("msg_box_orin.xml|LVL_UP\n\nBEJ_LVL_01_INFO|1|CONTINUE"),
              std::string::npos)
        << bench.services.calls.back();
    EXPECT_EQ(game.getMode(), LayoutMatchDirect::kModeLevelUp);
    EXPECT_EQ(game.getLevelIndex(), 1);
    // The new level is saved while the box is still open, so leaving the screen at this point does
    // not lose it.
    EXPECT_NE(bench.userData().find("level = 1;"), std::string::npos);
    // New tiles are made at once but wait for the box.
    EXPECT_EQ(game.countTiles(game.fallingGrid()), 42);
    const float y = game.fallingGrid().get(0, 6)->getPosition().y;
    // A full deal lands within about a second and a half, so two seconds would show any movement.
    // The height is compared exactly.
    bench.seconds(2.0f);
    EXPECT_EQ(game.fallingGrid().get(0, 6)->getPosition().y, y);
    game.dialogDidClose(nullptr, LayoutMatchDirect::kLevelUpBoxTag);
    bench.seconds(3.0f);
    EXPECT_EQ(game.countTiles(game.restingGrid()), 42);
    // The same completion must not bring a second box once the new field has come to rest.
    EXPECT_EQ(boxes(bench), 1);
}

TEST(DirectMatchLevelsTest, VoidComesWithTheHundredthElementButNotOnTheLastLevel)
{
    for (const int level : {2, 4}) {
        Bench bench;
        bench.startWith(
            record(FieldBuilder().put(2, 3, "Fire").put(2, 4, "Water").cells, openedList(99), true, level));
        // Steam is the hundredth name. On level index 2 Void follows at once and makes 101; index
        // 4 is the last level, so there the list stops at 100.
        bench.game->tryMatch({2, 3}, {2, 4});
        runUntilIdle(bench);
        const auto& opened = bench.game->getOpenedList();
        const bool granted = std::find(opened.begin(), opened.end(), "Void") != opened.end();
        EXPECT_EQ(granted, level != 4) << level;
        EXPECT_EQ(opened.size(), level != 4 ? 101u : 100u) << level;
    }
}

TEST(DirectMatchLevelsTest, APackageWithoutVoidCountsItWithoutDrawingIt)
{
    TempDir dir;
    // The directory is declared before the bench and therefore outlives it, so the data is there
    // for as long as the bench may read it.
    Bench bench(7, false, fixtureDataWithout(dir, "Void"));
    // Makes sure that the filter really removed the element, or the rest of the test would show
    // nothing.
    ASSERT_EQ(bench.package()->findElement("Void"), nullptr);
    bench.startWith(record(FieldBuilder().put(2, 3, "Fire").put(2, 4, "Water").cells, openedList(99), true, 2));
    bench.game->tryMatch({2, 3}, {2, 4});
    runUntilIdle(bench);
    const auto& opened = bench.game->getOpenedList();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "Void"), 1);
    EXPECT_EQ(opened.size(), 101u);
    // New tiles wait for the box, so it has to be closed before the field can settle and be read.
    bench.game->dialogDidClose(nullptr, LayoutMatchDirect::kLevelUpBoxTag);
    bench.settle();
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 7; ++r)
            EXPECT_NE(bench.at(c, r), "Void") << c << "," << r;
    }
}

// Nothing to draw new tiles from and no "Fire" to fall back on: the cells
// stay empty instead of holding a tile without an element.
TEST(DirectMatchLevelsTest, AnEmptyPoolWithoutFireLeavesCellsEmpty)
{
    TempDir dir;
    Bench bench(7, false, fixtureDataWithout(dir, "Fire"));
    bench.startWith(record(std::vector<std::string>(42, "Pebble001"), "Pebble001,Pebble002"));
    // Leaves time for the field to change after the start, so that the cells are looked at after
    // new tiles were called for.
    bench.seconds(5.0f);
    int tiles = 0;
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 7; ++r)
            tiles += bench.at(c, r).empty() ? 0 : 1;
    }
    // How many cells end up empty is left open. It is enough that some do and that the others hold
    // Pebbles, which rules out a Fire the package does not know.
    EXPECT_LT(tiles, 42);
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 7; ++r)
            EXPECT_TRUE(bench.at(c, r).empty() || bench.at(c, r).rfind("Pebble", 0) == 0) << bench.at(c, r);
    }
}

TEST(DirectMatchLevelsTest, RecordsThatStartANewGame)
{
    const std::vector<std::string> full = FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").cells;
    std::vector<std::string> short41 = full;
    short41.pop_back();
    std::string otherVersion = record(full, "Lava,Fire,Water");
    // Changes the first "1.0" in the record. If there were none, replace would throw, so the case
    // cannot pass unnoticed with an unchanged version.
    otherVersion.replace(otherVersion.find("1.0"), 3, "1.1");
    for (const std::string& saved : {otherVersion, record(short41, "Lava,Fire,Water"), std::string("junk")}) {
        Bench bench;
        bench.startWith(saved);
        const auto& opened = bench.game->getOpenedList();
        ASSERT_GE(opened.size(), 4u);
        // Both checks tell a new game from a loaded one. The lists in the records begin with Lava,
        // a new game's with Fire, and a loaded field rests at once while a new one is still
        // falling.
        EXPECT_EQ(opened.front(), "Fire") << saved;
        EXPECT_EQ(bench.game->countTiles(bench.game->fallingGrid()), 42) << saved;
    }
}

TEST(DirectMatchLevelsTest, LoadingMendsCellsAndClampsTheLevel)
{
    FieldBuilder field;
    // Rows 0 and 1 hold an empty and an unknown name, which have to be mended. Fire and Water
    // below them give the field a move, so no shuffle hides the result.
    field.put(0, 0, "").put(0, 1, "Nonsense").put(0, 2, "Fire").put(0, 3, "Water");
    Bench bench;
    bench.startWith(record(field.cells, "Lava,Fire,Water,Nonsense", true, 9, 120));
    LayoutMatchDirect& game = *bench.game;
    // Level 9 is cut down to 4, the index of the last level, while the score is taken over as it
    // is.
    EXPECT_EQ(game.getLevelIndex(), 4);
    EXPECT_EQ(game.getScore(), 120);
    // The unknown name is dropped and the others keep their order, so the mended cells can only
    // hold one of these three.
    EXPECT_EQ(game.getOpenedList(), (std::vector<std::string>{"Lava", "Fire", "Water"}));
    for (int r = 0; r < 2; ++r) {
        const std::string name = bench.at(0, r);
        EXPECT_TRUE(name == "Lava" || name == "Fire" || name == "Water") << name;
    }
    EXPECT_EQ(game.countTiles(game.restingGrid()), 42);
}

TEST(DirectMatchLevelsTest, KidsSafeDropsAdultNamesAndCells)
{
    Bench bench(7, true);
    bench.startWith(record(FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").put(3, 3, "Wine").cells,
                           "Lava,Fire,Water,Wine"));
    const auto& opened = bench.game->getOpenedList();
    EXPECT_EQ(std::find(opened.begin(), opened.end(), "Wine"), opened.end());
    EXPECT_NE(bench.at(3, 3), "Wine");
    // The cell must get another element: dropping the name and leaving a hole would not do.
    EXPECT_NE(bench.at(3, 3), "");
}

TEST(DirectMatchLevelsTest, AnAdultResultIsNeitherHintNorMatchWhileKidsSafe)
{
    for (const bool kidsSafe : {false, true}) {
        Bench bench(7, kidsSafe);
        bench.startWith(record(FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").put(3, 3, "Air").put(3, 4, "Earth")
                                   .cells,
                               "Lava,Fire,Water,Air,Earth"));
        // The pair counts as not reacting at all while kids-safe is on. The search for moves has
        // to agree, or a hint would point at a match that then fails.
        EXPECT_EQ(bench.game->findReaction("Air", "Earth") != nullptr, !kidsSafe);
        const auto moves = bench.game->findPossibleMoves();
        // Fire and Water in column 0 are a move in both runs, so a list that is merely not empty
        // says nothing. Column 3 singles out Air and Earth.
        const bool offered = std::any_of(moves.begin(), moves.end(), [](const auto& m) { return m.x1 == 3; });
        EXPECT_EQ(offered, !kidsSafe);
    }
}

TEST(DirectMatchLevelsTest, TheRecordRunsColumnByColumnAndKeepsTheTutorial)
{
    Bench bench;
    FieldBuilder field;
    field.put(0, 0, "Fire").put(0, 1, "Water").put(1, 0, "Air");
    bench.startWith(record(field.cells, "Lava,Fire,Water,Air", false));
    // One step is marked as done and another left open, so the record has to show a 1 and a 0 and
    // cannot pass by writing one value for both.
    bench.game->getTutorial().findStep("startup")->done = true;
    bench.game->saveState();
    const KeyValueRecord saved(bench.userData());
    EXPECT_EQ(saved.getString("version"), "1.0");
    // The first 47 characters cover the seven names of column 0 and run on into column 1, where
    // Air is the eighth name. Written row by row, Air would come second.
    EXPECT_EQ(saved.getString("fieldContents").substr(0, 47),
              "Fire,Water,Lava,Lava,Lava,Lava,Lava,Air,Lava,La");
    EXPECT_EQ(saved.getString("openedElements"), "Lava,Fire,Water,Air");
    EXPECT_EQ(saved.getInt("tutorial_startup"), 1);
    EXPECT_EQ(saved.getInt("tutorial_match"), 0);
    EXPECT_EQ(saved.getString("level"), "0");
}

TEST(DirectMatchLevelsTest, EveryScoreChangeIsReportedToTheLeaderboard)
{
    Bench bench;
    bench.startWith(record(FieldBuilder().put(2, 3, "Fire").put(2, 4, "Water").cells, "Lava,Fire,Water"));
    bench.game->tryMatch({2, 3}, {2, 4});
    runUntilIdle(bench);
    // The match scores in two steps, 100 for the new element and then 10 more. Each step is
    // reported with the total so far, so the second report says 110 and not 10.
    std::vector<std::string> reports;
    for (const std::string& line : bench.trace("event")) {
        if (line.rfind("event_gamecenter_report_score", 0) == 0)
            reports.push_back(line.substr(line.find('{')));
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"{ \"name\" : \"500212\", \"score\" : 100 }",
                                                 "{ \"name\" : \"500212\", \"score\" : 110 }"}));
}

TEST(DirectMatchLevelsTest, NamesTheRecordCannotHoldAreLeftOut)
{
    Bench bench;
    bench.start();
    // The record is written as "level = 1;", so a name with an equals sign in it could not be read
    // back. Such an element is left out when the elements are read, and its reaction with Fire is
    // not found either, while Fire itself stays.
    const auto& elements = bench.game->getElements();
    EXPECT_EQ(elements.count("Odd=One"), 0u);
    EXPECT_EQ(bench.game->findReaction("Fire", "Odd=One"), nullptr);
    EXPECT_EQ(elements.count("Fire"), 1u);
}
