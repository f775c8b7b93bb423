// Device services from a script, with fake desktop tools first on PATH: links
// and mail reach the opener as one argument each, refused addresses do not,
// reminders go to a user timer.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the script headless with fixed 20 ms steps, the documents in DIR/D and
// fake tools of the given names first on PATH (their log in DIR/tools.log).
ProgramRun runWithFakeTools(const TempDir& dir, std::initializer_list<const char*> tools, const std::string& script)
{
    std::string bin = dir.file("bin");
    ::mkdir(bin.c_str(), 0700);
    for (const char* tool : tools)
        (void)!::symlink((BuildPaths::sourceDir() + "/tests/servers/fake_tool.py").c_str(), (bin + "/" + tool).c_str());
    dir.write("s.txt", script);
    std::string d = dir.file("D");
    const char* path = std::getenv("PATH");
    return runProgram(dir,
                      "--headless --fixed-step 20 --documents " + d + " --trace " + d + "/t.txt --script " +
                          dir.file("s.txt"),
                      "PATH=" + bin + ":" + (path != nullptr ? path : "") + " FAKE_TOOL_LOG=" + dir.file("tools.log"));
}

} // namespace

TEST(DeviceServicesProgram, LinksMailAndReminders)
{
    TempDir dir;
    std::string d = dir.file("D");
    std::string toolLog = dir.file("tools.log");
    ProgramRun run = runWithFakeTools(dir, {"xdg-open", "systemd-run", "notify-send"},
                                      "wait 12\n"
                                      "device open https://a.example/wiki?session=abc\n"
                                      "device open file:///etc/passwd\n"
                                      "device mail a@b.example \"Hi there\" \"<p>x&amp;y</p>\"\n"
                                      "device notify Hi Open 60\n"
                                      "wait 30\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_NE(traceLine(trace, "device open https://a.example/wiki"), std::string::npos) << trace;
    EXPECT_NE(traceLine(trace, "device mail a@b.example"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("passwd"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("session=abc"), std::string::npos) << trace;
    EXPECT_NE(run.err.find("open link: refused (not an http, https or mailto address)"), std::string::npos) << run.err;
    EXPECT_NE(TempDir::read(d + "/host/notifications.json").find("\"body\":\"Hi\""), std::string::npos);

    // The opener is left running at quit (it may be the browser), and the
    // tools start one by one on a loaded machine: wait for all three lines.
    std::string tools;
    for (int i = 0; i < 6000; ++i) {
        tools = TempDir::read(toolLog);
        if (tools.find("mailto:") != std::string::npos && tools.find("wiki") != std::string::npos &&
            tools.find("--on-active=") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(tools.find("[\"xdg-open\", \"https://a.example/wiki?session=abc\"]"), std::string::npos) << tools;
    EXPECT_NE(tools.find("[\"xdg-open\", \"mailto:a@b.example?subject=Hi%20there&body=x%26y\"]"), std::string::npos)
        << tools;
    EXPECT_NE(tools.find("\"--on-active=60\""), std::string::npos) << tools;
    EXPECT_EQ(tools.find("passwd"), std::string::npos) << tools;
}

// The web panel and the movie over the game: the panel takes every touch (the
// menu's "Options" button under it stays untouched), its close button fades it
// out, the movie stand-in ends by itself after one second.
TEST(DeviceServicesProgram, WebPanelAndMovieOverTheGame)
{
    TempDir dir;
    std::string d = dir.file("D");
    ProgramRun run = runWithFakeTools(dir, {"xdg-open"},
                                      "wait 12\n"
                                      "device web https://a.example/wiki\n"
                                      "wait 30\n"
                                      "dump " + d + "/a\n"
                                      "screenshot " + d + "/a.png\n"
                                      "tap 512 396\n"
                                      "wait 30\n"
                                      "dump " + d + "/b\n"
                                      "tap 15 15\n"
                                      "wait 30\n"
                                      "dump " + d + "/c\n"
                                      "device video loading_bar.png\n"
                                      "wait 5\n"
                                      "dump " + d + "/d\n"
                                      "wait 60\n"
                                      "quit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(d + "/t.txt");
    size_t web = traceLine(trace, "device web https://a.example/wiki");
    size_t open = traceLine(trace, "device open https://a.example/wiki");
    size_t started = traceLine(trace, "device video loading_bar.png started");
    size_t ended = traceLine(trace, "device video loading_bar.png ended closed=0");
    ASSERT_NE(web, std::string::npos) << trace;
    EXPECT_LT(web, open);
    ASSERT_NE(started, std::string::npos) << trace;
    EXPECT_LT(started, ended);
    EXPECT_EQ(trace.find("layout Options"), std::string::npos) << trace;

    std::string a = TempDir::read(d + "/a");
    EXPECT_NE(a.find("  webpanel url=https://a.example/wiki state=loaded scale=1 alpha=1\n"), std::string::npos) << a;
    PngImage shot;
    ASSERT_TRUE(shot.load(d + "/a.png"));
    const uint8_t* centre = &shot.rgba[(static_cast<size_t>(shot.height / 2) * shot.width + shot.width / 2) * 4];
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_GE(centre[channel], 247) << channel;
    std::string b = TempDir::read(d + "/b");
    EXPECT_NE(b.find("current=MainMenu"), std::string::npos) << b;
    EXPECT_NE(b.find("webpanel"), std::string::npos) << b;
    EXPECT_EQ(TempDir::read(d + "/c").find("webpanel"), std::string::npos);
    EXPECT_NE(TempDir::read(d + "/d").find("  movie file=loading_bar.png state=playing\n"), std::string::npos);
}
