// Device services from a script, with fake desktop tools first on PATH: links
// and mail reach the opener as one argument each, refused addresses do not,
// reminders go to a user timer.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST(DeviceServicesProgram, LinksMailAndReminders)
{
    TempDir dir;
    std::string d = dir.file("D");
    std::string bin = dir.file("bin");
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
    for (const char* tool : {"xdg-open", "systemd-run", "notify-send"})
        ASSERT_EQ(::symlink((BuildPaths::sourceDir() + "/tests/servers/fake_tool.py").c_str(), (bin + "/" + tool).c_str()), 0);
    std::string toolLog = dir.file("tools.log");
    dir.write("s.txt", "wait 12\n"
                       "device open https://a.example/wiki?session=abc\n"
                       "device open file:///etc/passwd\n"
                       "device mail a@b.example \"Hi there\" \"<p>x&amp;y</p>\"\n"
                       "device notify Hi Open 60\n"
                       "wait 30\nquit\n");
    const char* path = std::getenv("PATH");
    ProgramRun run = runProgram(dir,
                                "--headless --fixed-step 20 --documents " + d + " --trace " + d + "/t.txt --script " +
                                    dir.file("s.txt"),
                                "PATH=" + bin + ":" + (path != nullptr ? path : "") + " FAKE_TOOL_LOG=" + toolLog);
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
