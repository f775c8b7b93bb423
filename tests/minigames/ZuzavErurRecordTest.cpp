/*
 * Checks the text record that the game keeps in its package's user data, both as it is written and
 * as it is read at a start. Tests either start from a handmade record and read the getters, or
 * play, save and parse the stored text with KeyValueRecord. A record is a row of "key = value;"
 * items, and its lists, such as contents and flags, are joined by backticks with one item for each
 * cell, empty cells included. A record whose version or grid size does not match leads to a new
 * game, so a changed layout has to be configured before the start.
 */
#include "MiniGameTestSupport.h"

#include "core/KeyValueRecord.h"

#include <tinyxml.h>

namespace {

using minigametest::Bench;
using minigametest::boardRecord;
using minigametest::cell;

// The record's value of a key; "<none>" without it.
std::string value(const std::string& record, const std::string& key)
{
    // Asks for the key before reading it, so that a missing key can be told from one stored with
    // an empty value.
    const KeyValueRecord parsed(record);
    return parsed.has(key) ? parsed.getString(key) : "<none>";
}

void configure(ZuzavErur& game, std::vector<std::pair<const char*, const char*>> attributes)
{
    // The values stay strings as in a real layout, so that unreadable ones such as "x" can be
    // passed too. The element lives only as long as this call.
    TiXmlElement element("ZuzavErur");
    for (const auto& [name, v] : attributes)
        element.SetAttribute(name, v);
    game.loadFromXml("layout.xml", &element);
}

TEST(ZuzavErurRecordTest, TheRecordAfterTheFirstLevel)
{
    Bench bench;
    // The list holds ten names, six of them the same Mud, and repeats count as finds. That is
    // enough to finish the first level at the start, so the record read below already says level
    // 2.
    bench.startWith(boardRecord({{cell(6, 0), "Mud"}}, "foundElts = Air`Earth`Fire`Water`Mud`Mud`Mud`Mud`Mud`Mud;"));
    const std::string record = bench.userData();
    for (const char* item : {"version = 1.6;", "level = 2;", "gridWidth = 6;", "gridHeight = 7;", "survivalMode = 0;"})
        EXPECT_NE(record.find(item), std::string::npos) << item;
    std::vector<std::string> contents;
    KeyValueRecord(record).getList(contents, "contents", "`");
    EXPECT_EQ(contents.size(), 42u);
    // Before the box closes the board is cleared: the level begins empty.
    EXPECT_EQ(value(record, "foundElts"), "Air`Earth`Fire`Mud`Water");
    EXPECT_EQ(value(record, "tutorial"), "startup");
}

TEST(ZuzavErurRecordTest, ASmallGridWritesItsCellsAndFlags)
{
    Bench bench;
    // The size is set before the start because the record below says 2 by 1, and a record of
    // another size would be refused.
    configure(*bench.game, {{"grid_width", "2"}, {"grid_height", "1"}});
    // A single backtick is a list of two empty items, one for each cell of this grid.
    bench.startWith("version = 1.6; level = 1; gridWidth = 2; gridHeight = 1; contents = `;"
                    " foundElts = Water; tutorial = startup;");
    ZuzavErur& game = *bench.game;
    EXPECT_EQ(game.getGridWidth(), 2);
    auto* water = new RenderedTetrisElement(game.findElement("Water"));
    water->setReplaced(true);
    game.getGrid().at(0, 0).sprite = water;
    game.save();
    // The item before the backtick belongs to the filled cell, the one after it to the empty cell.
    // A replaced sprite is written as 2 in the flags, at the same place in the list.
    EXPECT_EQ(value(bench.userData(), "contents"), "Water`");
    EXPECT_EQ(value(bench.userData(), "flags"), "2`");
}

TEST(ZuzavErurRecordTest, RecordsOfAnotherVersionOrSizeStartANewGame)
{
    // The size must be present and equal, and the version must match, though it may stand under
    // the key "formatVersion". Damaged text must end in a new game and not in a half loaded one.
    const struct {
        const char* what;
        std::string record;
        bool loads;
    } cases[] = {
        {"taller grid", "version = 1.6; gridWidth = 6; gridHeight = 8; score = 50; foundElts = Steam;", false},
        {"no size", "version = 1.6; score = 50; foundElts = Steam;", false},
        {"older version", "version = 1.5; gridWidth = 6; gridHeight = 7; score = 50; foundElts = Steam;", false},
        {"format version", "formatVersion = 1.6; gridWidth = 6; gridHeight = 7; score = 50; foundElts = Steam;", true},
        {"damaged", "version = 1.6;;;==`; gridWidth = 6 gridHeight 7; score", false},
    };
    for (const auto& c : cases) {
        Bench bench;
        bench.startWith(c.record);
        // A loaded record shows its 50 points and its one find, Steam. A new game has no points
        // and the four start elements, so the two outcomes cannot be confused.
        EXPECT_EQ(bench.game->getScore(), c.loads ? 50 : 0) << c.what;
        EXPECT_EQ(bench.game->getFoundCount(), c.loads ? 1 : 4) << c.what;
    }
}

// "flags" of a 6 × 7 board with one replaced cell.
std::string flagsWithReplaced(int index)
{
    // Cells without a flag get an empty item, so the result always has 41 backticks. Index 1, for
    // example, gives one backtick, a 2 and then 40 more backticks.
    std::string flags;
    for (int i = 0; i < 42; ++i)
        flags += std::string(i > 0 ? "`" : "") + (i == index ? "2" : "");
    return flags;
}

TEST(ZuzavErurRecordTest, LevelsFlagsAndFoundElementsAreRestored)
{
    // Levels below the current one count as completed. Survival mode completes all three, and so
    // does a level number beyond the last, such as 9.
    const struct {
        std::string extra;
        std::vector<bool> completed;
    } levels[] = {
        {"level = 2;", {true, false, false}},
        {"level = 2; survivalMode = 1;", {true, true, true}},
        {"level = 9;", {true, true, true}},
        {"level = 1;", {false, false, false}},
    };
    for (const auto& c : levels) {
        Bench bench;
        bench.startWith(boardRecord({}, c.extra));
        std::vector<bool> completed;
        for (const ZuzavErurLevel& level : bench.game->getLevels())
            completed.push_back(level.completed);
        EXPECT_EQ(completed, c.completed) << c.extra;
    }

    Bench bench;
    // Found names that the game does not know are dropped while repeats count: Water, Water and
    // Nothing make two finds but one open element. The start score of 7.9 is cut to 7.
    bench.startWith(boardRecord({{cell(6, 1), "Steam"}, {cell(6, 2), "Unknown"}, {cell(5, 1), "Mud"}},
                                "flags = " + flagsWithReplaced(cell(6, 1)) + "; foundElts = Water`Water`Nothing; score = 12; playedTime = 3.5; "
                                "scoresAtLevelStart = 7.9;"));
    ZuzavErur& game = *bench.game;
    EXPECT_EQ(game.getFoundCount(), 2);
    EXPECT_EQ(game.getOpenList(), std::vector<std::string>{"Water"});
    EXPECT_EQ(game.getScore(), 12);
    EXPECT_EQ(game.getScoreAtLevelStart(), 7);
    // The start itself runs one frame, which is added to the 3.5 s of the record.
    EXPECT_NEAR(game.getPlayTime(), 3.5f + Bench::kDt, 1e-4f);
    // An unknown name becomes a found element.
    ASSERT_NE(game.getGrid().at(6, 2).sprite, nullptr);
    // Water is the only element found, so the replacement for the unknown name can be predicted.
    EXPECT_EQ(game.getGrid().at(6, 2).sprite->getElementName(), "Water");
    RenderedTetrisElement* steam = game.getGrid().at(6, 1).sprite;
    ASSERT_NE(steam, nullptr);
    EXPECT_TRUE(steam->isReplaced());
    // The replaced flag also brings back the half transparent look, alpha 127. The Mud above it
    // has an empty flag and must stay an ordinary sprite.
    EXPECT_EQ(static_cast<int>(steam->getColor().a), 127);
    EXPECT_FALSE(game.getGrid().at(5, 1).sprite->isReplaced());
}

TEST(ZuzavErurRecordTest, TheTutorialKeyIsWrittenOnlyOnceAStepIsDone)
{
    Bench bench;
    bench.start(true);
    EXPECT_TRUE(bench.game->getTutorial().isActive());
    bench.game->save();
    // A save during the unfinished tutorial leaves the key out altogether. Three touches finish
    // the step, and the next save writes its name.
    EXPECT_EQ(value(bench.userData(), "tutorial"), "<none>");
    for (int i = 0; i < 3; ++i)
        bench.game->onTouchUp(5, 5);
    bench.game->save();
    EXPECT_EQ(value(bench.userData(), "tutorial"), "startup");
}

TEST(ZuzavErurRecordTest, LeavingAndComingBackRestoresTheBoardWithAFreshQueue)
{
    Bench bench;
    bench.startWith(boardRecord({{cell(6, 0), "Mud"}, {cell(6, 5), "Sea"}}, "score = 40; level = 2;"));
    ZuzavErur& game = *bench.game;
    bench.frame(10);
    // The two calls come in this order, as when a screen is left. After them the game holds no
    // piece and no queue, and exactly one finish event has reported the score.
    game.willDisappear();
    game.didDisappear();
    EXPECT_EQ(game.getState(), ZuzavErur::State::Released);
    EXPECT_EQ(game.getPiece(), nullptr);
    EXPECT_TRUE(game.getQueue().empty());
    const std::vector<std::string> finish = bench.events.named("e_finish_mini_games");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_NE(finish[0].find("\"score\" : 40"), std::string::npos) << finish[0];

    game.willAppear();
    // The getters are read after a frame, as with the other starts here. Score, level and both
    // sprites come back from the record; of the queue only the length is checked, because its
    // names are new draws.
    bench.frame();
    EXPECT_EQ(game.getScore(), 40);
    EXPECT_EQ(game.getCurrentLevel()->name, "2");
    EXPECT_EQ(game.getGrid().at(6, 0).sprite->getElementName(), "Mud");
    EXPECT_EQ(game.getGrid().at(6, 5).sprite->getElementName(), "Sea");
    EXPECT_EQ(game.getQueue().size(), 3u);
    EXPECT_NE(game.getPiece(), nullptr);
}

TEST(ZuzavErurRecordTest, ExtraBoardItemsAreIgnored)
{
    std::string contents;
    std::string flags;
    // 60 items for 42 cells leave 18 too many in both lists. They must be skipped and not written
    // beyond the grid.
    for (int i = 0; i < 60; ++i) {
        contents += (i > 0 ? "`" : "") + std::string("Mud");
        flags += (i > 0 ? "`" : "") + std::string("2");
    }
    Bench bench;
    bench.startWith("version = 1.6; level = 1; gridWidth = 6; gridHeight = 7; contents = " + contents +
                    "; flags = " + flags + "; foundElts = Mud; tutorial = startup;");
    int cells = 0;
    for (const auto& row : bench.game->getGrid().rows) {
        for (const GridElement& c : row)
            cells += c.sprite != nullptr ? 1 : 0;
    }
    EXPECT_EQ(cells, 0); // a full board: the game ended at once and cleared it
    EXPECT_EQ(bench.game->getState(), ZuzavErur::State::GameOverClearing);
}

TEST(ZuzavErurRecordTest, NamesTheRecordCannotHoldStayOutOfPlay)
{
    Bench bench;
    bench.startWith(boardRecord({{cell(6, 2), "Air"}, {cell(6, 3), "Fire"}}, "survivalMode = 1;"));
    ZuzavErur& game = *bench.game;
    // These names contain "=" or a backtick, the signs that separate the parts of a record. Such
    // elements are missing from the game, and Air with Fire has no pair here, so the landing below
    // returns 0.
    EXPECT_EQ(game.findElement("Odd=One"), nullptr);
    EXPECT_EQ(game.findElement("Back`tick"), nullptr);
    EXPECT_EQ(game.getPairs().find("Air", "Fire"), nullptr);
    EXPECT_EQ(game.getElements().size(), 13u);
    // The target of the last level equals the number of elements in play, 13, so names that are
    // left out cannot make it unreachable.
    EXPECT_EQ(game.getLevels()[2].target, 13);
    EXPECT_EQ(game.resolveReactions(6, 2), 0);
    game.save();
    const KeyValueRecord record(bench.userData());
    std::vector<std::string> contents;
    record.getList(contents, "contents", "`");
    // A backtick inside a name would split its item in two and raise the count above 42.
    EXPECT_EQ(contents.size(), 42u);
}

TEST(ZuzavErurRecordTest, LayoutValuesThatBreakTheBoardKeepTheDefaults)
{
    // A cell size of 14 is accepted and 13 is not. Width 33 also costs the height of 5, although a
    // smaller height is accepted in another test, so a size out of range resets both. An
    // unreadable height keeps its own default and leaves the width of 8 in force.
    const struct {
        std::vector<std::pair<const char*, const char*>> attributes;
        int width, height, cell;
    } cases[] = {
        {{{"cell_size", "13"}}, 6, 7, 64},
        {{{"cell_size", "14"}}, 6, 7, 14},
        {{{"cell_size", "-3"}, {"grid_width", "0"}}, 6, 7, 64},
        {{{"grid_width", "33"}, {"grid_height", "5"}}, 6, 7, 64},
        {{{"grid_width", "8"}, {"grid_height", "x"}}, 8, 7, 64},
    };
    for (const auto& c : cases) {
        ZuzavErur game;
        configure(game, c.attributes);
        EXPECT_EQ(game.getGridWidth(), c.width) << c.attributes[0].first << "=" << c.attributes[0].second;
        EXPECT_EQ(game.getGridHeight(), c.height) << c.attributes[0].first;
        EXPECT_EQ(game.getCellWidth(), c.cell) << c.attributes[0].first;
    }
}

} // namespace
