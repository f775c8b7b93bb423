// The desktop program with the sample Credits list (the wheel over the list
// and a flick both scroll it, the flick up to its far end) and the Options
// panes (switched by command, a second request for "about" goes back).
#include "ProgramSupport.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The content's y of the scroll view's dump line; NaN without one.
float contentY(const std::string& dump, const std::string& name)
{
    for (const std::string& line : lines(dump)) {
        if (line.find("name=\"" + name + "\"") == std::string::npos)
            continue;
        std::string content = dumpField(line, "content");
        size_t comma = content.find(',');
        if (comma != std::string::npos)
            return std::strtof(content.c_str() + comma + 1, nullptr);
    }
    return std::nanf("");
}

} // namespace

TEST(ScrollProgram, CreditsListScrollsByWheelAndFlick)
{
    TempDir dir;
    dir.write("s.txt", "wait 12\ncmd - layout Credits crossfade\nwait 30\nhover 512 250\nwheel 0 200\nwait 100\n"
                       "dump " + dir.file("d1.txt") + "\ndown 512 320\nmove 512 220\nwait 1\nmove 512 120\n"
                       "up 512 120\nwait 150\ndump " + dir.file("d2.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " +
                                         dir.file("trace.txt") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NEAR(contentY(TempDir::read(dir.file("d1.txt")), "credits_list"), -200.0f, 0.5f);
    EXPECT_NEAR(contentY(TempDir::read(dir.file("d2.txt")), "credits_list"), -300.0f, 0.5f);
}

TEST(ScrollProgram, OptionsPanesSwitchByCommandAndToggleBack)
{
    TempDir dir;
    dir.write("s.txt", "wait 12\ncmd - layout Options crossfade\nwait 30\ncmd options_panes change about crossfade\n"
                       "wait 30\ndump " + dir.file("d1.txt") + "\ncmd options_panes change about\nwait 30\ndump " +
                           dir.file("d2.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " +
                                         dir.file("trace.txt") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    auto paneOf = [](const std::string& dump) {
        for (const std::string& line : lines(dump))
            if (line.find("name=\"options_panes\"") != std::string::npos)
                return dumpField(line, "pane");
        return std::string();
    };
    EXPECT_EQ(paneOf(TempDir::read(dir.file("d1.txt"))), "about");
    EXPECT_EQ(paneOf(TempDir::read(dir.file("d2.txt"))), "general");
    std::string trace = TempDir::read(dir.file("trace.txt"));
    size_t command = traceLine(trace, "command options_panes change about crossfade");
    ASSERT_NE(command, std::string::npos) << trace;
    size_t about = traceLine(trace, "event event_widget_did_change about", command);
    ASSERT_NE(about, std::string::npos) << trace;
    EXPECT_NE(traceLine(trace, "event event_widget_did_change general", about), std::string::npos) << trace;
}

TEST(ScrollProgram, EventSwitchOverlayAnswersOnlyWhileOn)
{
    TempDir dir;
    std::string bundle = dir.file("bundle");
    std::string ignored;
    runCommand("cp -rs " + BuildPaths::bundleDir() + " " + bundle, ignored);
    std::filesystem::create_directory_symlink((BuildPaths::fixturesDir() + "/ui/layouts"), bundle + "/aspect/1024x768/test");
    dir.write("s.txt", "wait 2\nevent e_case\nevent e_ctrl {\"enable\":true}\nevent e_case\nevent e_ctrl "
                       "{\"enable\":1}\nevent e_case\nwait 2\ndump " + dir.file("d.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --bundle " + bundle + " --documents " +
                                         dir.file("D") + " --trace " + dir.file("trace.txt") +
                                         " --overlay test/switch.xml --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(dir.file("trace.txt"));
    std::vector<std::string> all = lines(trace);
    size_t first = traceLine(trace, "event e_case");
    ASSERT_NE(first, std::string::npos) << trace;
    size_t second = traceLine(trace, "event e_case", first + 1);
    ASSERT_NE(second, std::string::npos) << trace;
    ASSERT_LT(second + 2, all.size());
    EXPECT_EQ(all[second + 1].rfind("event e_g1 { \"n\" : 1 }", 0), 0u) << trace;
    EXPECT_EQ(all[second + 2].rfind("event e_g2 { \"n\" : 2 }", 0), 0u) << trace;
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("event e_g1", 0) == 0; }),
              1);
    std::string dump = TempDir::read(dir.file("d.txt"));
    EXPECT_NE(dump.find("enabled=0"), std::string::npos) << dump;
}
