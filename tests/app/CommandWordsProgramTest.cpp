// The application's command words from a script's `cmd` lines, on the sample
// bundle: screen history, the plain message box, the exit box and the forced exit.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t countOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(CommandWordsProgram, HistoryBoxesAndExit)
{
    TempDir dir;
    std::string d = dir.file("D");
    dir.write("s.txt", "wait 12\ncmd - goto_layout Credits MainMenu Options\nwait 5\ndump " + d +
                           "/a\ncmd - layout back\nwait 30\ndump " + d + "/b\ncmd - msg_box HELLO_KEY\nwait 30\ndump " +
                           d + "/c\nkey back\nwait 30\ndump " + d + "/d\ncmd - exit\ncmd - exit\nwait 30\ndump " + d +
                           "/e\ncmd - force_exit\nwait 5\ndump " + d + "/f\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + d + " --trace " + d +
                                         "/t.txt --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(d + "/t.txt");
    size_t command = traceLine(trace, "command - goto_layout Credits MainMenu Options");
    ASSERT_NE(command, std::string::npos) << trace;
    EXPECT_NE(traceLine(trace, "layout Credits", command), std::string::npos) << trace;
    std::string a = TempDir::read(d + "/a");
    EXPECT_NE(a.find("current=Credits"), std::string::npos) << a;
    EXPECT_NE(a.find("history=MainMenu,Options,Credits"), std::string::npos) << a;
    EXPECT_NE(TempDir::read(d + "/b").find("current=Options"), std::string::npos);
    EXPECT_EQ(countOf(TempDir::read(d + "/c"), "JMessageBox"), 1u);
    EXPECT_EQ(countOf(TempDir::read(d + "/d"), "JMessageBox"), 0u);
    EXPECT_EQ(countOf(TempDir::read(d + "/e"), "JMessageBox"), 1u);
    // "force_exit" ends the run in order, before the last dump, with the configuration saved.
    EXPECT_TRUE(TempDir::read(d + "/f").empty());
    EXPECT_FALSE(TempDir::read(d + "/config.txt").empty());
    EXPECT_FALSE(TempDir::read(d + "/config_bk.txt").empty());
}
