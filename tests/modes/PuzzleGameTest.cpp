// The puzzle rules: units, the free-slot and unit rules, winning, the undo
// stack and what a restart reads back.
#include "PuzzleTestSupport.h"

#include "core/Event.h"
#include "core/Json.h"

#include <gtest/gtest.h>

using namespace puzzletest;

namespace {

class PuzzleGameTest : public PuzzleWorld {};

} // namespace

TEST_F(PuzzleGameTest, FixturePlaysToTheTarget)
{
    write({fixturePackage()});
    start();
    PuzzleGame& game = puzzle("puz_fix");
    // Created after start(), so it holds only what play sends. take() also empties the log, which
    // is why the second take below shows the events of the win alone.
    EventLog events({"event_game_complete", "e_group_opened"});

    EXPECT_EQ(units(game), "A2 B2");
    EXPECT_EQ(progress(game), "0/3");
    EXPECT_EQ(hint(game), "A,B");
    EXPECT_FALSE(game.isMainGame());

    game.react(ReactionSource("A", "B"));
    EXPECT_EQ(units(game), "A1 B1 C1");
    EXPECT_EQ(progress(game), "1/3");
    // Swapped sources find the same reaction. It uses the last A and B, so g1 closes. g2 was
    // already opened by the first reaction, which accounts for the single event.
    game.react(ReactionSource("B", "A"));
    EXPECT_EQ(units(game), "C2");
    EXPECT_EQ(groups(game), "g2");
    EXPECT_EQ(progress(game), "2/3");
    EXPECT_EQ(hint(game), "C,C");
    EXPECT_EQ(events.take(), (std::vector<std::string>{"e_group_opened"}));

    game.react(ReactionSource("C", "C"));
    EXPECT_EQ(units(game), "T1");
    EXPECT_TRUE(game.isCompleted());
    EXPECT_EQ(game.getString("gameWin"), "1");
    EXPECT_EQ(progress(game), "3/3");
    EXPECT_EQ(hint(game), "");
    EXPECT_EQ(events.take(), (std::vector<std::string>{"event_game_complete", "e_group_opened"}));
    // No call here asks for a save: the reaction itself must have written the completed flag.
    EXPECT_NE(readSave("puz_fix").find("completed=\"1\""), std::string::npos);
}

// One row per limit: a set-up of reactions, then what is checked.
TEST_F(PuzzleGameTest, Limits)
{
    // The blocks below share one world and build on each other: "puz_fix" goes from the first
    // block to the fifth and sixth, "puz_twice" from the fourth to the last. Moving or removing a
    // block changes the units that later ones start with.
    Package fix = fixturePackage();
    Package same = samePackage();
    Package full = fixturePackage();
    // A and B fill g1 with 5 + 5 = 10 units. E also belongs to g1 but is not held, so making it
    // puts the limit to the test.
    full.name = "puz_full";
    full.elements.push_back({"E", "g1"});
    full.reactions.push_back("C,D=E");
    full.reactions.push_back("A,D=E");
    full.start = {{"A", 5}, {"B", 5}, {"C", 1}, {"D", 1}};
    Package twice = fixturePackage();
    twice.name = "puz_twice";
    twice.reactions = {"A,B=C,C", "C,C=T"};
    Package untargeted = fixturePackage();
    untargeted.name = "puz_none";
    untargeted.params.erase("targetElement");
    write({fix, same, full, twice, untargeted});
    start();

    {
        SCOPED_TRACE("an element dropped on itself needs two units");
        PuzzleGame& game = puzzle("puz_fix");
        game.react(ReactionSource("A", "B"));
        // The game now holds A1 B1 C1. Equal sources need two units of the element, different ones
        // need one each, and an unknown name counts as not held.
        EXPECT_FALSE(game.hasEnoughElements(ReactionSource("A", "A")));
        EXPECT_FALSE(game.hasEnoughElements(ReactionSource("C", "C")));
        EXPECT_TRUE(game.hasEnoughElements(ReactionSource("A", "C")));
        EXPECT_FALSE(game.hasEnoughElements(ReactionSource("A", "Nothing")));
    }
    {
        SCOPED_TRACE("a group at 10 units");
        PuzzleGame& game = puzzle("puz_full");
        EXPECT_EQ(game.countUnitsInGroup("g1"), 10);
        // C+D takes nothing from g1, so E would be its eleventh unit and is refused. A+D first
        // frees an A, and 10 - 1 + 1 = 10 fits. An empty result adds nothing and passes.
        EXPECT_FALSE(game.canReact(ReactionSource("C", "D"), game.findReactionResult(ReactionSource("C", "D")), 10));
        EXPECT_TRUE(game.canReact(ReactionSource("A", "D"), game.findReactionResult(ReactionSource("A", "D")), 10));
        EXPECT_TRUE(game.canReact(ReactionSource("C", "D"), ReactionResult(), 10));
    }
    {
        SCOPED_TRACE("A+B=A+C leaves A");
        PuzzleGame& game = puzzle("puz_same");
        // A is both source and result: A1 B2 loses an A and a B, then gains an A and a C, ending
        // as A1 B1 C1.
        game.react(ReactionSource("A", "B"));
        EXPECT_EQ(units(game), "A1 B1 C1");
    }
    {
        SCOPED_TRACE("a result twice adds two");
        PuzzleGame& game = puzzle("puz_twice");
        game.react(ReactionSource("A", "B"));
        EXPECT_EQ(units(game), "A1 B1 C2");
        // The list has one entry per unit, so C with a count of 2 appears twice. A call replaces
        // what the vector held: asking for g4, which has no units, leaves it empty.
        std::vector<Game::ElementInfo*> listed;
        game.elementsOfGroup("g2", true, listed);
        EXPECT_EQ(listed.size(), 2u);
        game.elementsOfGroup("g4", true, listed);
        EXPECT_TRUE(listed.empty());
    }
    {
        SCOPED_TRACE("the last unit closes a group, an undo reopens it");
        PuzzleGame& game = puzzle("puz_fix");
        EventLog events({"e_group_opened"});
        // C is still held from the first block, so g2 is open and sends no event. This reaction
        // uses up the last A and B; the one event comes from the undo that opens g1 again.
        game.react(ReactionSource("A", "B"));
        EXPECT_EQ(groups(game), "g2");
        game.undo();
        EXPECT_EQ(groups(game), "g1 g2");
        EXPECT_EQ(events.take(), (std::vector<std::string>{"e_group_opened"}));
    }
    {
        SCOPED_TRACE("101 reactions keep 100");
        PuzzleGame& game = puzzle("puz_fix");
        // The first entry added is A,C and the rest are A,B, so a front of A,B shows that the
        // oldest are dropped. The A,B left from the first block goes too: 1 + 101 - 100 = 2
        // entries fall out.
        for (int i = 0; i < 101; ++i)
            game.addLastReaction(LogicReactionInfo(ReactionSource("A", i == 0 ? "C" : "B"), ReactionResult()));
        ASSERT_EQ(game.getLastReactions().size(), 100u);
        EXPECT_EQ(game.getLastReactions().front().getSources().toString(), "A,B");
    }
    {
        SCOPED_TRACE("the target made while completed sends nothing; no target is never won");
        PuzzleGame& none = puzzle("puz_none");
        none.react(ReactionSource("A", "B"));
        none.react(ReactionSource("A", "B"));
        none.react(ReactionSource("C", "C"));
        EXPECT_FALSE(none.isCompleted());
        EXPECT_EQ(none.getTargetElement(), "");

        PuzzleGame& game = puzzle("puz_twice");
        // This uses the C2 left by the fourth block. The log starts only after the win, so the
        // second T, made in a completed game, must leave it empty.
        game.react(ReactionSource("C", "C"));
        ASSERT_TRUE(game.isCompleted());
        EventLog events({"event_game_complete"});
        game.react(ReactionSource("A", "B"));
        game.react(ReactionSource("C", "C"));
        EXPECT_TRUE(events.take().empty());
    }
}

TEST_F(PuzzleGameTest, UndoMessageDescribesTheReactionBackwards)
{
    write({samePackage()});
    start();
    PuzzleGame& game = puzzle("puz_same");
    // With nothing to undo, no message may be posted.
    game.undo();
    EXPECT_EQ(popMessage("REACTION_ELEMENTS"), "");

    game.react(ReactionSource("A", "B"));
    game.undo();
    // The undo is told as a reaction run backwards: A and C become the sources, A and B the
    // results. Both sides are parsed and written out by the same code, so the spacing of the
    // literal does not matter.
    Json message(popMessage("REACTION_ELEMENTS"));
    EXPECT_EQ(message.toString(std::string()),
              Json(R"({"game":"puz_same","sources":["A","C"],"results":[{"name":"A","new":false},)"
                   R"({"name":"B","new":false}],"isUndo":true})")
                      .toString(std::string()));
    EXPECT_EQ(units(game), "A1 B2");
    EXPECT_EQ(made(game), "");
    EXPECT_FALSE(game.hasUndo());
}

// Do, undo and restart steps, with the whole state after each.
TEST_F(PuzzleGameTest, UndoAndRestartSequences)
{
    write({fixturePackage(), samePackage()});
    start();
    struct Step {
        const char* action; // "react X,Y", "undo", "restart"
        const char* units;
        const char* groups;
        const char* made;
        const char* last;
        const char* progress;
        const char* hint;
        bool completed;
        const char* deadEnd; // "deadEndProgress", "-" when absent
    };
    // A+C leaves B1 D1, from which T cannot be reached. Two reactions were still needed before it,
    // so 2 is frozen and progress stays at 3 - 2 = 1. An undo writes "-1" instead of removing the
    // property, so "-" is seen only until the first dead end or undo. Undoing after a restart
    // works because the stack is kept in the save; undoing with an empty stack leaves the state as
    // it was.
    const struct {
        const char* package;
        std::vector<Step> steps;
    } cases[] = {
            {"puz_fix",
             {
                     {"react A,B", "A1 B1 C1", "g1 g2", "A,Bx1", "A,B", "1/3", "A,B", false, "-"},
                     {"react A,C", "B1 D1", "g1 g4", "A,Bx1 A,Cx1", "A,B A,C", "1/3", "", false, "2"},
                     {"restart", "B1 D1", "g1 g4", "A,Bx1 A,Cx1", "A,B A,C", "1/3", "", false, "2"},
                     {"undo", "A1 B1 C1", "g1 g2", "A,Bx1", "A,B", "1/3", "A,B", false, "-1"},
                     {"undo", "A2 B2", "g1", "", "", "0/3", "A,B", false, "-1"},
                     {"undo", "A2 B2", "g1", "", "", "0/3", "A,B", false, "-1"},
                     {"react A,B", "A1 B1 C1", "g1 g2", "A,Bx1", "A,B", "1/3", "A,B", false, "-1"},
                     {"react A,B", "C2", "g2", "A,Bx2", "A,B A,B", "2/3", "C,C", false, "-1"},
                     {"react C,C", "T1", "g3", "A,Bx2 C,Cx1", "A,B A,B C,C", "3/3", "", true, "-1"},
                     {"restart", "T1", "g3", "A,Bx2 C,Cx1", "A,B A,B C,C", "3/3", "", true, "-1"},
                     {"undo", "C2", "g2", "A,Bx2", "A,B A,B", "2/3", "C,C", false, "-1"},
                     {"restart", "C2", "g2", "A,Bx2", "A,B A,B", "2/3", "C,C", false, "-1"},
                     // A start element of count 2 used up comes back with one unit.
                     {"undo", "A1 B1 C1", "g1 g2", "A,Bx1", "A,B", "1/3", "A,B", false, "-1"},
             }},
            {"puz_same",
             {
                     {"react A,B", "A1 B1 C1", "g1 g2", "A,Bx1", "A,B", "1/3", "A,B", false, "-"},
                     {"restart", "A1 B1 C1", "g1 g2", "A,Bx1", "A,B", "1/3", "A,B", false, "-"},
                     {"undo", "A1 B2", "g1", "", "", "0/3", "A,B", false, "-1"},
             }},
    };
    for (const auto& c : cases) {
        PuzzleGame* game = &puzzle(c.package);
        for (const Step& step : c.steps) {
            std::string action = step.action;
            SCOPED_TRACE(std::string(c.package) + ": " + action);
            if (action == "undo") {
                game->undo();
            } else if (action == "restart") {
                // The restart loads the games again from their saves, so the pointer to the
                // earlier game has to be replaced.
                start();
                game = &puzzle(c.package);
            } else {
                // "react " is six characters long, so "react A,B" leaves "A,B", which splits into
                // A and B.
                std::vector<std::string> pair = split(action.substr(6), ',');
                game->react(ReactionSource(pair[0], pair[1]));
            }
            EXPECT_EQ(units(*game), step.units);
            EXPECT_EQ(groups(*game), step.groups);
            EXPECT_EQ(made(*game), step.made);
            EXPECT_EQ(lastReactions(*game), step.last);
            EXPECT_EQ(progress(*game), step.progress);
            EXPECT_EQ(hint(*game), step.hint);
            EXPECT_EQ(game->isCompleted(), step.completed);
            EXPECT_EQ(game->has("deadEndProgress") ? game->getString("deadEndProgress") : "-", step.deadEnd);
            EXPECT_EQ(game->getString("showStatusBar"), "1");
        }
    }
}

TEST_F(PuzzleGameTest, SaveWithManyLastReactionsLoadsTheNewest100)
{
    write({fixturePackage()});
    std::string save = "<Save save_version=\"2\"><ElementList><Element name=\"A\" count=\"2\"/>"
                       "<Element name=\"B\" count=\"2\"/><Element name=\"Nowhere\" count=\"3\"/></ElementList>"
                       "<LastReactions>";
    // The first 50 entries are A,C and the other 100 are A,B. They run from oldest to newest, so a
    // front of A,B shows that the 50 oldest were dropped.
    for (int i = 0; i < 150; ++i)
        save += std::string("<Reaction><Source><Element name=\"A\"/><Element name=\"") + (i < 50 ? "C" : "B") +
                "\"/></Source><Result><Element name=\"C\"/></Result></Reaction>";
    save += "</LastReactions><Properties><Property key=\"deadEndProgress\">many</Property></Properties></Save>";
    writeSave("puz_fix", save);
    start();
    PuzzleGame& game = puzzle("puz_fix");
    ASSERT_EQ(game.getLastReactions().size(), 100u);
    EXPECT_EQ(game.getLastReactions().front().getSources().toString(), "A,B");
    EXPECT_EQ(units(game), "A2 B2");
    // A+B was made 100 times recently: the search may not use it.
    EXPECT_EQ(hint(game), "");
    // The saved "many" is no number, so it is not kept. The search finds no way without A+B, and
    // the minimum of 3 is frozen in its place.
    EXPECT_EQ(game.getString("deadEndProgress"), "3");
}

// A save (it may come back from the cloud) that names elements the package
// does not have: in its element list, its last reactions and its made
// reactions. Nothing unknown is held, and undoing such entries gives back only
// the known units.
TEST_F(PuzzleGameTest, SaveNamingUnknownElementsLoadsAndUndoes)
{
    write({fixturePackage()});
    writeSave("puz_fix",
              "<Save save_version=\"2\"><ElementList><Element name=\"A\" count=\"2\"/><Element name=\"B\" count=\"2\"/>"
              "<Element name=\"Ghost\" count=\"7\"/><Element count=\"4\"/></ElementList><LastReactions>"
              "<Reaction><Source><Element name=\"Zed\"/><Element name=\"Yew\"/></Source>"
              "<Result><Element name=\"Ghost\"/></Result></Reaction>"
              "<Reaction><Source><Element name=\"A\"/><Element name=\"Zed\"/></Source>"
              "<Result><Element name=\"Q\"/></Result></Reaction></LastReactions>"
              "<AllReactions><Reaction count=\"5\"><Source><Element name=\"A\"/><Element name=\"Zed\"/></Source>"
              "<Result><Element name=\"Q\"/></Result></Reaction></AllReactions></Save>");
    start();
    PuzzleGame& game = puzzle("puz_fix");
    EXPECT_EQ(units(game), "A2 B2");
    EXPECT_EQ(made(game), "");
    EXPECT_EQ(game.getLastReactions().size(), 2u);
    EXPECT_EQ(progress(game), "0/3");
    EXPECT_EQ(hint(game), "A,B");

    // The newest entry, A+Zed=Q, is undone first. A rises to 3, Zed is not given back and there is
    // no Q to take, yet the message still names both. Undoing the older Zed+Yew=Ghost then changes
    // no units.
    game.undo();
    EXPECT_EQ(units(game), "A3 B2");
    Json message(popMessage("REACTION_ELEMENTS"));
    EXPECT_EQ(message.toString(std::string()),
              Json(R"({"game":"puz_fix","sources":["Q"],"results":[{"name":"A","new":false},)"
                   R"({"name":"Zed","new":false}],"isUndo":true})")
                      .toString(std::string()));
    game.undo();
    EXPECT_EQ(units(game), "A3 B2");
    EXPECT_FALSE(game.hasUndo());
    EXPECT_EQ(hint(game), "A,B");

    // What was written reads back without the unknown names.
    start();
    PuzzleGame& again = puzzle("puz_fix");
    EXPECT_EQ(units(again), "A3 B2");
    // "Ghost" was in the save written at the top, so its absence shows that the game has written
    // the file anew.
    EXPECT_EQ(readSave("puz_fix").find("Ghost"), std::string::npos);
}
