// The dead-end search: hint, progress and frozen dead ends over small
// packages, and the fast search against the plain one on generated puzzles.
#include "PuzzleSearchReference.h"
#include "PuzzleTestSupport.h"

#include <gtest/gtest.h>

using namespace puzzletest;

namespace {

class PuzzleDeadEndCheckerTest : public PuzzleWorld {};

// The units go in as raw element tags, so callers pass complete ones. Every entry is the same
// A+B=C, which lets a case set how often that reaction was made lately without playing it.
std::string lastReactionsSave(const std::string& units, int times)
{
    std::string save = "<Save save_version=\"2\"><ElementList>" + units + "</ElementList><LastReactions>";
    for (int i = 0; i < times; ++i)
        save += "<Reaction><Source><Element name=\"A\"/><Element name=\"B\"/></Source>"
                "<Result><Element name=\"C\"/></Result></Reaction>";
    return save + "</LastReactions></Save>";
}

// Gives "-" when the property is absent, so that absence can be told from an empty value.
std::string deadEnd(Game& game)
{
    return game.has("deadEndProgress") ? game.getString("deadEndProgress") : "-";
}

} // namespace

TEST_F(PuzzleDeadEndCheckerTest, OutcomesAtLoad)
{
    struct Case {
        const char* what;
        Package package;
        std::string save; // "" for none
        const char* progress;
        const char* hint;
        const char* deadEnd;
    };
    // Each row changes its own fresh copy of the fixture. The name must be unique, because all
    // packages share one world and both the save and the lookup go by it.
    auto variant = [](const char* name, auto change) {
        Package p = fixturePackage();
        p.name = name;
        change(p);
        return p;
    };
    // Progress is the minimum less the reactions still needed, not below zero. The fixture needs
    // A+B, A+B and C+C, so 3 - 3 gives "0/3"; two units of C need one more, so "2/3". A minimum
    // that is no number counts as 15, hence 15 - 3 = "12/15". With no way to the target at load
    // the whole minimum is frozen as the dead end. A valid frozen 2 outranks the search: 3 - 2
    // gives "1/3", though C+C is the only step left.
    const Case cases[] = {
            {"the fixture", variant("p_fix", [](Package&) {}), "", "0/3", "A,B", "-"},
            {"target held", variant("p_held", [](Package& p) { p.start.push_back({"T", 1}); }), "", "3/3", "", "-"},
            {"no search list", variant("p_nolist", [](Package& p) { p.params.erase("filteredReactions"); }), "",
             "0/3", "", "3"},
            {"missing search list",
             variant("p_missing", [](Package& p) {
                         p.params["filteredReactions"] = "nothing.csv";
                         p.filteredRows.clear();
                     }), "", "0/3", "",
             "3"},
            {"a search list outside the data",
             variant("p_outside", [](Package& p) {
                         p.params["filteredReactions"] = "../../../filtered.csv";
                         p.filteredRows.clear();
                     }), "",
             "0/3", "", "3"},
            {"default minimum",
             variant("p_default",
                     [](Package& p) {
                         // With the minimum gone 15 is used, and with no list to search that same
                         // 15 is frozen.
                         p.params.erase("filteredReactions");
                         p.params.erase("minimumReactions");
                     }),
             "", "0/15", "", "15"},
            {"a minimum that is no number",
             variant("p_badmin", [](Package& p) { p.params["minimumReactions"] = "three"; }), "", "12/15", "A,B",
             "-"},
            {"no target", variant("p_notarget", [](Package& p) { p.params.erase("targetElement"); }), "", "0/3", "",
             "3"},
            {"equal sources with one unit",
             variant("p_onec", [](Package& p) { p.start = {{"C", 1}, {"A", 1}}; }), "", "0/3", "", "3"},
            {"equal sources with two units", variant("p_twoc", [](Package& p) { p.start = {{"C", 2}}; }), "", "2/3",
             "C,C", "-"},
            {"beyond the minimum", variant("p_beyond", [](Package& p) { p.params["minimumReactions"] = "1"; }), "",
             "0/1", "A,B", "-"},
            {"a reaction made once lately", variant("p_once", [](Package&) {}),
             lastReactionsSave("<Element name=\"A\" count=\"2\"/><Element name=\"B\" count=\"2\"/>", 1), "0/3", "A,B",
             "-"},
            {"a reaction made three times lately", variant("p_thrice", [](Package&) {}),
             lastReactionsSave("<Element name=\"A\" count=\"2\"/><Element name=\"B\" count=\"2\"/>", 3), "0/3", "",
             "3"},
            {"a frozen dead end that is no number", variant("p_badfrozen", [](Package&) {}),
             "<Save save_version=\"2\"><ElementList><Element name=\"A\" count=\"1\"/></ElementList>"
             "<Properties><Property key=\"deadEndProgress\">2x</Property></Properties></Save>",
             "0/3", "", "3"},
            {"a frozen dead end", variant("p_frozen", [](Package&) {}),
             "<Save save_version=\"2\"><ElementList><Element name=\"C\" count=\"2\"/></ElementList>"
             "<Properties><Property key=\"deadEndProgress\">2</Property></Properties></Save>",
             "1/3", "C,C", "2"},
    };
    std::vector<Package> packages;
    for (const Case& c : cases)
        packages.push_back(c.package);
    write(packages);
    // Saves are written before start() so that the games find them when they load.
    for (const Case& c : cases)
        if (!c.save.empty())
            writeSave(c.package.name, c.save);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleGame& game = puzzle(c.package.name);
        EXPECT_EQ(progress(game), c.progress);
        EXPECT_EQ(hint(game), c.hint);
        EXPECT_EQ(deadEnd(game), c.deadEnd);
    }
}

TEST_F(PuzzleDeadEndCheckerTest, UndoingAWinFoundOffTheSearchListTakesTheWinBack)
{
    Package p = fixturePackage();
    // Only A+B=C is on the search list, while C+C=T stays among the package's reactions. The game
    // can thus be won by a step that the search does not know.
    p.filteredRows = {"A,B,C"};
    write({p});
    start();
    PuzzleGame& game = puzzle("puz_fix");
    game.react(ReactionSource("A", "B"));
    game.react(ReactionSource("A", "B"));
    game.react(ReactionSource("C", "C"));
    ASSERT_TRUE(game.isCompleted());
    // No screen runs here to mark the win box as shown, so the flag is set by hand; the "0" after
    // the undo is then a real change.
    game.set("showWinDlg", "1");
    game.undo();
    EXPECT_EQ(progress(game), "2/3");
    EXPECT_FALSE(game.isCompleted());
    EXPECT_EQ(game.getString("showWinDlg"), "0");
    // The undo takes back the completion and the box flag, but the mark of having won stays.
    EXPECT_EQ(game.getString("gameWin"), "1");
}

TEST_F(PuzzleDeadEndCheckerTest, ASearchBeyondTheBudgetIsADeadEnd)
{
    // The first generated puzzle whose search runs out of budget.
    puzzleref::Puzzle found;
    bool have = false;
    for (uint32_t seed = 1; seed < 400 && !have; ++seed) {
        puzzleref::Puzzle candidate = puzzleref::generate(seed, 40, 8);
        // The package built below starts without recent reactions, so the candidate must have none
        // either. Nothing makes "unmade", so the search can end only by trying everything or by
        // using up its budget.
        candidate.recentKeys.clear();
        candidate.target = "unmade";
        PuzzleDeadEndChecker checker(candidate.reactions, candidate.target, 3);
        PuzzleDeadEndChecker::Outcome outcome = checker.search(candidate.units, {});
        // Neither found nor exhausted means that the budget stopped the search.
        if (!outcome.found && !outcome.exhausted) {
            EXPECT_EQ(outcome.expansions, 2999);
            found = candidate;
            have = true;
        }
    }
    ASSERT_TRUE(have);

    Package p;
    p.name = "p_big";
    for (int i = 0; i < 8; ++i)
        p.elements.push_back({"e" + std::to_string(i), "g" + std::to_string(i)});
    p.elements.push_back({"unmade", "gu"});
    for (const LogicReactionInfo& r : found.reactions) {
        // The reaction table takes "X,Y=Z" and the search list "X,Y,Z". Each reaction goes into
        // both, so the game searches the same set that ran out of budget above.
        std::string row = r.getSources().toString() + "=" + r.getResults().toString();
        p.reactions.push_back(row);
        p.filteredRows.push_back(r.getSources().toString() + "," + r.getResults().toString());
    }
    for (const auto& [name, count] : found.units)
        if (count > 0)
            p.start.push_back({name, static_cast<int>(count)});
    // The minimum is 4 here but 3 in the checker above, so the expected "4" is the package's own
    // minimum, frozen just as when no way exists.
    p.params = {{"targetElement", "unmade"}, {"filteredReactions", "big.csv"}, {"minimumReactions", "4"}};
    write({p});
    start();
    PuzzleGame& game = puzzle("p_big");
    EXPECT_EQ(deadEnd(game), "4");
    EXPECT_EQ(hint(game), "");
}

TEST(PuzzleSearchTest, FastSearchAgreesWithThePlainOne)
{
    int found = 0, exhausted = 0, budget = 0;
    for (uint32_t seed = 0; seed < 300; ++seed) {
        // Sizes run from 5 to 60 reactions and from 4 to 10 elements: seed 60 gives 5 + 4 = 9
        // reactions and 4 + 4 = 8 elements.
        const int reactions = 5 + static_cast<int>(seed % 56);
        const int elements = 4 + static_cast<int>(seed % 7);
        puzzleref::Puzzle p = puzzleref::generate(seed, reactions, elements);
        SCOPED_TRACE("seed " + std::to_string(seed));
        PuzzleDeadEndChecker checker(p.reactions, p.target, 5);
        PuzzleDeadEndChecker::Outcome fast = checker.search(p.units, p.recentKeys);
        puzzleref::Outcome plain = puzzleref::search(p.reactions, p.target, p.units, p.recentKeys);
        ASSERT_EQ(fast.found, plain.found);
        // This compares the work done and not just the answer: a shortcut that skipped or added
        // states would fail here even with the right result.
        ASSERT_EQ(fast.expansions, plain.expansions);
        if (fast.found) {
            EXPECT_EQ(fast.depth, plain.depth);
            // firstReaction is an index into the puzzle's reactions. It is negative when there is
            // no first step to name, which is compared as an empty key.
            std::string key = fast.firstReaction >= 0 ? p.reactions[fast.firstReaction].getSources().toString() : "";
            EXPECT_EQ(key, plain.firstKey);
            ++found;
        } else {
            EXPECT_EQ(fast.exhausted, plain.exhausted);
            ++(fast.exhausted ? exhausted : budget);
        }
    }
    // The generated set covers every outcome.
    EXPECT_GT(found, 0);
    // Without these counts a change in the generator could leave a branch above untried while the
    // test still passed.
    EXPECT_GT(exhausted, 0);
    EXPECT_GT(budget, 0);
}
