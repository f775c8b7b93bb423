// The quests and puzzles menus: the questions they ask before a reset or a
// replay, what each answer does, the package named last, the command results,
// the "new" marks cleared at every appearance and the puzzles' completed marks.
#include "MenusTestSupport.h"

#include "menus/PuzzlesMenu.h"
#include "menus/QuestsMenu.h"
#include "model/Game.h"
#include "model/GameFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Calls = std::vector<std::string>;

// One row describes one menu, so the same test body runs for quests and puzzles and the fields
// hold just the points where the two differ.
struct MenuCase {
    const char* name;
    // A function and not a finished object, because each test needs a fresh menu that is created
    // after its own bench.
    std::function<std::unique_ptr<Layout>()> make;
    const char* first;
    const char* second;
    // The number that closes the recorded "box" line of a reset question, 0 for quests and 1 for
    // puzzles. A replay question carries 2 in both menus.
    uint64_t resetTag;
    // The question of a reset whose command names "MY_KEY" as its second parameter.
    const char* resetQuestion;
    const char* replayQuestion;
    // The answers of "play_episode" with a package and without one.
    bool playResult;
    bool playWithoutPackage;
};

// The quests menu shows the question key given with the command, hence "MY_KEY". The puzzles menu
// ignores that parameter and asks its own question.
const MenuCase kMenus[] = {
    {"quests", [] { return std::make_unique<QuestsMenu>(); }, "quest_1", "quest_2", 0, "MY_KEY",
     "QUEST_GAME_CLICKED_COMPLETED_EPISODE", false, false},
    {"puzzles", [] { return std::make_unique<PuzzlesMenu>(); }, "puzzle_1", "puzzle_2", 1, "PUZ_MSG_RESET_CONFIRM",
     "PUZZLE_GAME_CLICKED_COMPLETED_EPISODE", true, true},
};

std::string play(const std::string& package, const std::string& parameter)
{
    // play("quest_1", "crossfade") gives "play_episode [quest_1] [crossfade] [1]", the form in
    // which the bench records a started package.
    return "play_episode [" + package + "] [" + parameter + "] [1]";
}

TEST(PackageMenusTest, QuestionsAnswersAndResults)
{
    for (const MenuCase& c : kMenus) {
        SCOPED_TRACE(c.name);
        // The bench is declared before the menu and so destroyed after it. Each row gets its own,
        // so completed packages of one row cannot leak into the next.
        menustest::Bench bench;
        std::unique_ptr<Layout> menu = c.make();
        Game& first = *bench.flow().getGame(c.first);
        Game& second = *bench.flow().getGame(c.second);

        // Commands without their parameters come first. A reset without a package is refused,
        // while play_episode answers as the row says, and an unknown package must not break the
        // menu either.
        EXPECT_TRUE(menu->handleCommand("show_reset", {}));
        EXPECT_FALSE(menu->handleCommand("refresh", {}));
        EXPECT_FALSE(menu->handleCommand("other", {c.first}));
        EXPECT_FALSE(menu->handleCommand("reset", {}));
        EXPECT_EQ(menu->handleCommand("play_episode", {}), c.playWithoutPackage);
        EXPECT_EQ(menu->handleCommand("play_episode", {"no_such_package"}), c.playResult);
        // Throws away whatever the calls above recorded, so the comparisons below are exact.
        bench.services.take();

        // A package not completed starts at once with its parameter.
        EXPECT_EQ(menu->handleCommand("play_episode", {c.first, "crossfade"}), c.playResult);
        EXPECT_EQ(bench.services.take(), (Calls{play(c.first, "crossfade")}));

        // A reset asks; no changes nothing.
        first.setCompleted(true);
        EXPECT_TRUE(menu->handleCommand("reset", {c.first, "MY_KEY"}));
        EXPECT_EQ(bench.services.take(), (Calls{"box " + std::string(c.resetQuestion) + " " + std::to_string(c.resetTag)}));
        // In these questions "right" is no and "left" is yes.
        bench.answer("right");
        EXPECT_TRUE(first.isCompleted());
        EXPECT_TRUE(bench.services.take().empty());

        // Two questions before an answer: the answer acts on the package named last.
        second.setCompleted(true);
        // The menu remembers a single package for its open questions. With first and then second
        // asked for, the one "left" resets and starts second, and first stays completed.
        EXPECT_TRUE(menu->handleCommand("reset", {c.first}));
        EXPECT_TRUE(menu->handleCommand("reset", {c.second}));
        bench.services.take();
        bench.answer("left");
        EXPECT_TRUE(first.isCompleted());
        EXPECT_FALSE(second.isCompleted());
        EXPECT_EQ(bench.services.take(), (Calls{play(c.second, "")}));
        // The other question is still open. It is answered with no, so that it cannot take the
        // answer meant for the replay question below.
        bench.answer("right");

        // A completed package asks before a replay; yes starts it without a reset.
        EXPECT_EQ(menu->handleCommand("play_episode", {c.first, "crossfade"}), c.playResult);
        EXPECT_EQ(bench.services.take(), (Calls{"box " + std::string(c.replayQuestion) + " 2"}));
        bench.answer("left");
        EXPECT_TRUE(first.isCompleted());
        // The "crossfade" given with the command is not carried through the question: after a yes
        // the package starts with an empty parameter.
        EXPECT_EQ(bench.services.take(), (Calls{play(c.first, "")}));
    }
}

TEST(PackageMenusTest, TheQuestsMenuAsksItsOwnResetQuestionAndThePuzzleReplayQuestionForPuzzles)
{
    menustest::Bench bench;
    QuestsMenu menu;
    // No question key is given here, so the menu falls back to its own. The quest is not
    // completed, and the reset still asks.
    EXPECT_TRUE(menu.handleCommand("reset", {"quest_1"}));
    bench.flow().getGame("puzzle_1")->setCompleted(true);
    // The replay question follows the type of the package and not the menu that was asked, while
    // the return value stays the one of the quests menu.
    EXPECT_FALSE(menu.handleCommand("play_episode", {"puzzle_1"}));
    EXPECT_EQ(bench.services.take(), (Calls{"box MESSAGEBOX_RESET_CONFIRM_QUEST 0",
                                            "box PUZZLE_GAME_CLICKED_COMPLETED_EPISODE 2"}));
}

TEST(PackageMenusTest, StartingAPuzzleMakesItCurrentFirst)
{
    menustest::Bench bench;
    PuzzlesMenu menu;
    EXPECT_TRUE(menu.handleCommand("play_episode", {"puzzle_2"}));
    // Only the command was handled and no frame has run, so the menu itself must have made the
    // package current.
    EXPECT_EQ(bench.flow().getCurrentGameName(), "puzzle_2");
}

TEST(PackageMenusTest, EachAppearanceClearsTheNewMarksOfItsTypeAndSaysSoOnce)
{
    for (const MenuCase& c : kMenus) {
        SCOPED_TRACE(c.name);
        menustest::Bench bench;
        for (const char* name : {"quest_1", "quest_2", "puzzle_1", "puzzle_2"})
            bench.flow().getGame(name)->set("new", "1");
        // The marks are set before the menu exists, so the appearance finds two of its own type
        // and two of the other.
        std::unique_ptr<Layout> menu = c.make();
        menu->willAppear();
        EXPECT_FALSE(bench.flow().getGame(c.first)->getBool("new"));
        EXPECT_FALSE(bench.flow().getGame(c.second)->getBool("new"));
        // One package of the type this menu must leave alone.
        const char* other = std::string(c.first) == "quest_1" ? "puzzle_1" : "quest_1";
        EXPECT_TRUE(bench.flow().getGame(other)->getBool("new"));
        // A second pass with no mark left to clear. It must not send the event again, and the two
        // packages cleared before share one event, so the count stays 1.
        menu->handleCommand("refresh", {});
        const std::vector<std::string> events = bench.trace("event");
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& line) { return line.rfind("e_change_flag_new", 0) == 0; }),
                  1);
    }
}

TEST(PackageMenusTest, ACompletedPuzzleShowsReadyUntilItIsReset)
{
    menustest::Bench bench;
    // The "game" property ties a widget to its puzzle. The widget "none" has no such property, so
    // its "ready" child must keep the visibility given by the layout.
    bench.env.writeLayout("puzzles.xml",
                          "<Layout><Widget name=\"puzzles\">"
                          "<Widget name=\"p1\"><Properties><Property key=\"game\">puzzle_1</Property></Properties>"
                          "<Widget name=\"ready\"/><Button name=\"play\"/></Widget>"
                          "<Widget name=\"p2\"><Properties><Property key=\"game\">puzzle_2</Property></Properties>"
                          "<Widget name=\"ready\"/><Button name=\"play\"/></Widget>"
                          "<Widget name=\"none\"><Widget name=\"ready\"/></Widget>"
                          "</Widget></Layout>");
    PuzzlesMenu menu;
    menu.setXmlFile("puzzles.xml");
    bench.flow().getGame("puzzle_1")->setCompleted(true);
    menu.willAppear();
    Widget* p1 = menu.findChild("p1", true);
    Widget* p2 = menu.findChild("p2", true);
    ASSERT_NE(p1, nullptr);
    EXPECT_TRUE(p1->findChild("ready", true)->isVisible());
    // The play button gets a state called "ready" for a completed puzzle and the normal state
    // otherwise.
    EXPECT_EQ(p1->findChildAs<JButton>("play", true)->getState(), "ready");
    EXPECT_FALSE(p2->findChild("ready", true)->isVisible());
    EXPECT_EQ(p2->findChildAs<JButton>("play", true)->getState(), JButton::kStateNormal);
    EXPECT_TRUE(menu.findChild("none", true)->findChild("ready", true)->isVisible());

    menu.handleCommand("reset", {"puzzle_1"});
    bench.answer("left");
    // The reset alone does not promise new marks; they are set when the menu appears. p1 is used
    // again afterwards, so the second appearance must keep the same widgets.
    menu.willAppear();
    EXPECT_FALSE(p1->findChild("ready", true)->isVisible());
    EXPECT_EQ(p1->findChildAs<JButton>("play", true)->getState(), JButton::kStateNormal);
}

} // namespace
