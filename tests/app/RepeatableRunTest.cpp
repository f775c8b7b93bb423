// Two scripted fixed-step runs of the desktop program on fresh documents
// folders write the same saves, configuration and trace: every clock of such a
// run is the virtual one and its random choices start from the same seed.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(RepeatableRun, TwoScriptedRunsWriteTheSameFiles)
{
    TempDir dir;
    dir.write("s.txt", "wait 12\nreact main_game_1 Earth Fire\nwait 30\nreact main_game_1 Water Fire\nwait 60\nquit\n");
    const std::vector<std::string> files = {"t.txt", "config.txt", "main_game_1_save.xml", "opened_elements_save.xml"};
    std::vector<std::string> first;
    for (const char* run : {"a", "b"}) {
        std::string docs = dir.file(run);
        ProgramRun program = runProgram(dir, "--headless --fixed-step 20 --documents " + docs + " --trace " + docs +
                                                 "/t.txt --script " + dir.file("s.txt"));
        ASSERT_EQ(program.code, 0) << program.err;
        for (size_t i = 0; i < files.size(); ++i) {
            std::string text = TempDir::read(docs + "/" + files[i]);
            ASSERT_FALSE(text.empty()) << files[i];
            if (first.size() < files.size())
                first.push_back(text);
            else
                EXPECT_EQ(text, first[i]) << files[i];
        }
    }
    // The script's clock starts at the same instant every time.
    EXPECT_EQ(configValue(first[1], "social_net_session_end").rfind("17672256", 0), 0u) << first[1];
}

// A start with no server sends the events of the trace recorded in the
// fixture, in its order, up to the first screen. The fixture was recorded
// while the main thread still delivered other threads' work during set-up:
// the one answer that then came during set-up (the rewards platform's points,
// a main-thread callback) now comes once set-up has completed, after the first
// screen. When a change to the game alters the start on purpose, record the
// fixture again (no server, a fresh documents folder D, a script S of
// "wait 60" and "quit"):
//   zemble-orin --headless --fixed-step 20 --documents D --trace tests/fixtures/app/start_trace.txt --script S
TEST(RepeatableRun, AStartSendsTheRecordedEventsInOrder)
{
    TempDir dir;
    dir.write("s.txt", "wait 60\nquit\n");
    const std::string docs = dir.file("d");
    ProgramRun program = runProgram(dir, "--headless --fixed-step 20 --documents " + docs + " --trace " + docs +
                                             "/t.txt --script " + dir.file("s.txt"));
    ASSERT_EQ(program.code, 0) << program.err;
    const std::string points = "event event_update_lootsie_point";
    const std::string firstScreen = "event event_widget_did_change MainMenu";
    // The lines up to the first screen, without the points.
    auto start = [&](const std::vector<std::string>& all) {
        std::vector<std::string> kept;
        for (const std::string& line : all) {
            if (line != points)
                kept.push_back(line);
            if (line == firstScreen)
                break;
        }
        return kept;
    };
    const std::vector<std::string> traced = lines(TempDir::read(docs + "/t.txt"));
    const std::vector<std::string> now = start(traced);
    const std::vector<std::string> then =
        start(lines(TempDir::read(BuildPaths::sourceDir() + "/tests/fixtures/app/start_trace.txt")));
    ASSERT_FALSE(then.empty());
    ASSERT_EQ(then.back(), firstScreen);
    const auto differ = std::mismatch(now.begin(), now.end(), then.begin(), then.end());
    EXPECT_TRUE(differ.first == now.end() && differ.second == then.end())
        << "line " << (differ.first - now.begin() + 1) << ": now \"" << (differ.first != now.end() ? *differ.first : "")
        << "\", recorded \"" << (differ.second != then.end() ? *differ.second : "") << "\"";
    // The points arrive after the first screen, no longer while set-up runs.
    const auto screenLine = std::find(traced.begin(), traced.end(), firstScreen);
    const auto pointsLine = std::find(traced.begin(), traced.end(), points);
    ASSERT_NE(pointsLine, traced.end());
    EXPECT_LT(screenLine, pointsLine);
}
