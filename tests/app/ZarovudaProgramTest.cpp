// End to end: the direct-match game played by the script's swiping player and
// the game's keys, as a player's swipes and keyboard reach it (through the
// host's touch and key paths).
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

TEST(ZarovudaProgram, SwipedMovesReactAndTheKeysHintAndPause)
{
    TempDir dir;
    quietBonuses(dir.file("D"));
    std::string script = "wait 12\ncmd - intro_showed\ncmd - layout Zarovuda\nwait 100\n";
    for (int i = 0; i < 60; ++i)
        script += "swipe-move\nwait 15\n";
    script += "wait 30\nkey x\nwait 2\nkey p\nwait 2\ndump " + dir.file("D/a.txt") + "\nquit\n";
    dir.write("s.txt", script);
    ProgramRun run = runProgram(dir, "--headless --profile tablet --fixed-step 20 --documents " + dir.file("D") +
                                         " --trace " + dir.file("t.txt") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;

    const std::string trace = TempDir::read(dir.file("t.txt"));
    size_t reactions = 0;
    for (const std::string& line : lines(trace))
        reactions += line.rfind("event event_element_reaction zarovuda ", 0) == 0 ? 1 : 0;
    EXPECT_GE(reactions, 3u) << trace;
    const size_t hint = traceLine(trace, "sound hint");
    EXPECT_NE(hint, std::string::npos);
    const std::string game = widgetLine(TempDir::read(dir.file("D/a.txt")), "zarovuda");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(dumpField(game, "paused"), "1") << game;

    // Off the game's screen the swiping player has nothing to play: the run
    // fails at that line.
    dir.write("off.txt", "wait 12\nswipe-move\nquit\n");
    run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("E") + " --script " + dir.file("off.txt"));
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.err.find("swipe-move: no Zarovuda on the current screen"), std::string::npos) << run.err;
}
