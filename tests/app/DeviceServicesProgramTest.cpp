// Device services from a script, with fake desktop tools first on PATH: links
// and mail reach the opener as one argument each, refused addresses do not,
// reminders go to a user timer.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"
#include "platform/host/HostNotifications.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the script headless with fixed 20 ms steps, the documents in DIR/D and
// fake tools of the given names first on PATH (their log in DIR/tools.log),
// and the environment `env` ("NAME=VALUE ...") besides.
ProgramRun runWithFakeTools(const TempDir& dir, std::initializer_list<const char*> tools, const std::string& script,
                            const std::string& env = "")
{
    std::string bin = dir.file("bin");
    ::mkdir(bin.c_str(), 0700);
    const std::string fake = BuildPaths::sourceDir() + "/tests/servers/fake_tool.sh";
    for (const char* tool : tools)
        (void)!::symlink(fake.c_str(), (bin + "/" + tool).c_str());
    dir.write("s.txt", script);
    std::string d = dir.file("D");
    const char* path = std::getenv("PATH");
    return runProgram(dir,
                      "--headless --fixed-step 20 --documents " + d + " --trace " + d + "/t.txt --script " +
                          dir.file("s.txt"),
                      "PATH=" + bin + ":" + (path != nullptr ? path : "") + " FAKE_TOOL_LOG=" + dir.file("tools.log") +
                          " " + env);
}

} // namespace

TEST(DeviceServicesProgram, LinksMailAndReminders)
{
    TempDir dir;
    std::string d = dir.file("D");
    std::string toolLog = dir.file("tools.log");
    ProgramRun run = runWithFakeTools(dir, {"xdg-open", "systemd-run", "notify-send", "systemctl"},
                                      "wait 12\n"
                                      "device open https://a.example/wiki?session=abc\n"
                                      "device open file:///etc/passwd\n"
                                      "device mail a@b.example \"Hi there\" \"<p>x&amp;y</p>\"\n"
                                      "device notify Hi Open 60\n"
                                      "wait 30\nwait until tools\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_NE(traceLine(trace, "device open https://a.example/wiki"), std::string::npos) << trace;
    EXPECT_NE(traceLine(trace, "device mail a@b.example"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("passwd"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("session=abc"), std::string::npos) << trace;
    EXPECT_NE(run.err.find("open link: refused (not an http, https or mailto address)"), std::string::npos) << run.err;
    EXPECT_NE(TempDir::read(d + "/host/notifications.json").find("\"body\":\"Hi\""), std::string::npos);

    // The script waited for every tool to end before it quit.
    std::string tools = TempDir::read(toolLog);
    EXPECT_NE(tools.find("[\"xdg-open\", \"https://a.example/wiki?session=abc\"]"), std::string::npos) << tools;
    EXPECT_NE(tools.find("[\"xdg-open\", \"mailto:a@b.example?subject=Hi%20there&body=x%26y\"]"), std::string::npos)
        << tools;
    EXPECT_NE(tools.find("\"--on-active=60\""), std::string::npos) << tools;
    EXPECT_EQ(tools.find("passwd"), std::string::npos) << tools;
}

// `wait until tools` holds the script while a slow timer tool sets up the
// reminder (no step passes meanwhile), and fails the run, naming the tool,
// when its bound runs out first.
TEST(DeviceServicesProgram, WaitUntilToolsHaveEnded)
{
    struct Case {
        const char* sleep;
        const char* wait;
        int code;
    };
    const Case cases[] = {{"1", "wait until tools", 0}, {"3", "wait until tools 1", 1}};
    for (const Case& c : cases) {
        TempDir dir;
        std::string d = dir.file("D");
        ProgramRun run = runWithFakeTools(dir, {"systemd-run", "notify-send", "systemctl"},
                                          "wait 12\ndevice notify Hi Open 60\ndump " + d + "/before\n" + c.wait +
                                              "\ndump " + d + "/after\nquit\n",
                                          std::string("FAKE_TOOL_SLEEP_SYSTEMD_RUN=") + c.sleep);
        ASSERT_EQ(run.code, c.code) << c.wait << "\n" << run.err;
        std::string before = TempDir::read(d + "/before");
        ASSERT_FALSE(before.empty());
        if (c.code == 0) {
            // The timer was set up in time: the reminder keeps it.
            std::string notifications = TempDir::read(d + "/host/notifications.json");
            EXPECT_NE(notifications.find("\"timer\":true"), std::string::npos) << notifications;
            std::string after = TempDir::read(d + "/after");
            ASSERT_FALSE(after.empty());
            EXPECT_EQ(lines(after).at(0), lines(before).at(0));
        } else {
            // The timer tool, and maybe the cancelling one of the start.
            std::string expected =
                dir.file("s.txt") + ":4: wait until tools: still waiting after 1 s; tools still running: ";
            size_t said = run.err.find(expected);
            ASSERT_NE(said, std::string::npos) << run.err;
            std::string names = run.err.substr(said + expected.size());
            names = names.substr(0, names.find('\n'));
            EXPECT_TRUE(names == "systemd-run" || names == "systemctl systemd-run") << run.err;
            EXPECT_TRUE(TempDir::read(d + "/after").empty());
        }
        EXPECT_NE(TempDir::read(dir.file("tools.log")).find("\"--on-active=60\""), std::string::npos);
    }
}

// A desktop whose user service manager does not answer (a headless machine,
// CI): its tools fail at once with an error of their own. The game asks once,
// prints nothing of the answer, says so in one log line and keeps reminders
// timer-less from the start: the running game shows the one that falls due,
// the others (the one set far ahead, those planned on leaving) stay for the
// next run.
TEST(DeviceServicesProgram, RemindersWhereTheServiceManagerDoesNotAnswer)
{
    TempDir dir;
    std::string d = dir.file("D");
    const std::string failing = "FAKE_TOOL_EXIT_SYSTEMD_RUN=1 FAKE_TOOL_EXIT_SYSTEMCTL=1 "
                                "FAKE_TOOL_SAY_SYSTEMD_RUN='Failed to connect to bus: No medium found' "
                                "FAKE_TOOL_SAY_SYSTEMCTL='Failed to connect to bus: No medium found'";
    ProgramRun run = runWithFakeTools(dir, {"systemd-run", "notify-send", "systemctl"},
                                      "wait 12\ndevice notify Hi Open 2\ndevice notify Later Open 600\n"
                                      "wait 150\nwait until tools\nquit\n",
                                      failing);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string said = "notifications: the user service manager does not answer; reminders are shown while the "
                             "game runs\n";
    size_t first = run.err.find(said);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(said, first + 1), std::string::npos) << run.err;
    for (const char* error : {"Failed to connect", "ended with code"}) {
        EXPECT_EQ(run.err.find(error), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find(error), std::string::npos) << error;
    }
    std::string tools = TempDir::read(dir.file("tools.log"));
    EXPECT_EQ(tools.find("systemd-run"), std::string::npos) << tools;
    EXPECT_EQ(tools.find("\"stop\""), std::string::npos) << tools;
    EXPECT_NE(tools.find("[\"notify-send\", \"--app-name=zemble-orin\", \"Zemble Orin\", \"Hi\"]"), std::string::npos)
        << tools;
    EXPECT_NE(traceLine(TempDir::read(d + "/t.txt"), "device notify shown"), std::string::npos);
    std::vector<HostNotifications::Entry> kept;
    ASSERT_TRUE(HostNotifications::parse(TempDir::read(d + "/host/notifications.json"), kept));
    // With the reminders the game plans on leaving.
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const HostNotifications::Entry& e) { return e.body == "Later"; }),
              1);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const HostNotifications::Entry& e) { return e.body == "Hi"; }),
              0);
    for (const HostNotifications::Entry& entry : kept)
        EXPECT_FALSE(entry.timer) << entry.body;
}

// The web panel and the movie over the game: without a display the page
// goes to the desktop's browser (said once in the log), the panel shows its
// address beside its close button and takes every touch (the menu's
// "Options" button under it stays untouched), its close button fades it out,
// the movie (the two-second plain fixture) ends by itself.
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
                                      "device video " + BuildPaths::fixturesDir() + "/movies/plain.mp4\n"
                                      "wait 5\n"
                                      "dump " + d + "/d\n"
                                      "wait 110\n"
                                      "quit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::string trace = TempDir::read(d + "/t.txt");
    size_t web = traceLine(trace, "device web https://a.example/wiki");
    size_t open = traceLine(trace, "device open https://a.example/wiki");
    size_t started = traceLine(trace, "device video plain.mp4 started");
    size_t ended = traceLine(trace, "device video plain.mp4 ended closed=0");
    ASSERT_NE(web, std::string::npos) << trace;
    EXPECT_LT(web, open);
    ASSERT_NE(started, std::string::npos) << trace;
    EXPECT_LT(started, ended);
    EXPECT_EQ(trace.find("layout Options"), std::string::npos) << trace;

    std::string a = TempDir::read(d + "/a");
    EXPECT_NE(a.find("  webpanel url=https://a.example/wiki state=loaded scale=1 alpha=1 view=browser\n"),
              std::string::npos)
        << a;
    EXPECT_EQ(occurrences(run.err, "web panel: no X11 display for the web engine (video driver offscreen); pages open "
                                   "in the desktop's browser\n"),
              1u)
        << run.err;
    PngImage shot;
    ASSERT_TRUE(shot.load(d + "/a.png"));
    const uint8_t* centre = &shot.rgba[(static_cast<size_t>(shot.height / 2) * shot.width + shot.width / 2) * 4];
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_GE(centre[channel], 247) << channel;
    // The address on the content area's first line stands clear of the close
    // button over the area's corner (2, 2, 29, 29 points): white between the
    // two, then the address's first letter.
    const auto dark = [&](int x, int y) { return shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4] < 128; };
    bool gap = true;
    bool letter = false;
    for (int y = 19; y < 36; ++y) {
        for (int x = 33; x < 38; ++x)
            gap = gap && !dark(x, y);
        for (int x = 38; x < 50; ++x)
            letter = letter || dark(x, y);
    }
    EXPECT_TRUE(gap);
    EXPECT_TRUE(letter);
    std::string b = TempDir::read(d + "/b");
    EXPECT_NE(b.find("current=MainMenu"), std::string::npos) << b;
    EXPECT_NE(b.find("webpanel"), std::string::npos) << b;
    EXPECT_EQ(TempDir::read(d + "/c").find("webpanel"), std::string::npos);
    EXPECT_NE(TempDir::read(d + "/d").find("  movie file=plain.mp4 state=playing\n"), std::string::npos);
}
