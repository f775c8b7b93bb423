// End-to-end runs of the desktop program (the test tree's build), headless.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Both runs share one documents folder, so the second must carry on from what the first saved.
// runProgram returns only after the program has ended, so the files read afterwards are final.
TEST(Program, HeadlessRunCountsTheLaunchAndSavesOnQuit)
{
    TempDir dir;
    std::string docs = dir.file("D");
    // The real time is taken just before and just after the run, so the saved first-run time can
    // be checked against a range however slow the machine is.
    const long long started = static_cast<long long>(time(nullptr));
    ProgramRun first = runProgram(dir, "--headless --frames 120 --documents " + docs + " --trace " + docs + "/t.txt");
    const long long ended = static_cast<long long>(time(nullptr));
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out.find("OF_FATAL_ERROR"), std::string::npos) << first.out;
    // The sample sounds and music load on the dummy audio driver without an error.
    EXPECT_EQ(first.err.find("Sound error"), std::string::npos) << first.err;
    EXPECT_EQ(first.out.find("Sound error"), std::string::npos) << first.out;
    // rfind with position 0 matches at the start of the line only, so the driver report has to be
    // the very first thing on stderr. With an empty stderr, at(0) throws and the test fails.
    EXPECT_EQ(lines(first.err).at(0).rfind("zemble-orin: video driver offscreen, GL OpenGL ES-CM 1.1", 0), 0u)
        << first.err;
    std::string config = TempDir::read(docs + "/config.txt");
    EXPECT_EQ(configValue(config, "social_net_session_number"), "1");
    EXPECT_EQ(configValue(config, "version"), "0.1.0");
    std::string firstRun = configValue(config, "notify_first_run_time");
    // The run's own time, however long the machine took for it: its clock
    // starts at the real time and runs ahead of it by at most its 120 steps.
    EXPECT_GE(std::atoll(firstRun.c_str()), started - 1) << firstRun;
    EXPECT_LE(std::atoll(firstRun.c_str()), ended + 3) << firstRun;
    EXPECT_FALSE(configValue(config, "social_net_session_end").empty());
    std::string trace = TempDir::read(docs + "/t.txt");
    // The index found here is where the search for the main menu starts, so the menu only counts
    // when it comes after the launch event.
    size_t launch = traceLine(trace, "event event_application_launch");
    ASSERT_NE(launch, std::string::npos) << trace;
    EXPECT_NE(traceLine(trace, "layout MainMenu", launch), std::string::npos) << trace;
    EXPECT_EQ(traceLine(trace, "event event_application_return"), std::string::npos) << trace;

    // Same folder, second launch: the session number goes from 1 to 2, while the first-run time
    // must stay the text saved by the first run.
    ProgramRun second = runProgram(dir, "--headless --frames 30 --documents " + docs);
    ASSERT_EQ(second.code, 0) << second.err;
    config = TempDir::read(docs + "/config.txt");
    EXPECT_EQ(configValue(config, "social_net_session_number"), "2");
    EXPECT_EQ(configValue(config, "notify_first_run_time"), firstRun);
    EXPECT_FALSE(TempDir::read(docs + "/config_bk.txt").empty());
}

// The exit code tells two kinds of failure apart: 1 for a path that cannot be used, reported in a
// single line, and 2 for a wrong command line, where the usage text follows the message.
TEST(Program, StartUpErrorsAndUsage)
{
    TempDir dir;
    // A regular file stands where a documents folder is asked for, so the program cannot use it as
    // one.
    dir.write("plainfile", "x");
    struct Case { std::string args; int code; const char* says; };
    const Case cases[] = {
        {"--headless --bundle " + dir.file("nothing"), 1, "no Info.plist"},
        {"--headless --documents " + dir.file("plainfile"), 1, "not a writable folder"},
        {"--frobnicate", 2, "unknown option --frobnicate"},
        {"--frames", 2, "needs a value"},
        {"--headless --profile watch", 2, "phone or tablet"},
        {"--headless --script " + dir.file("missing.txt"), 1, "cannot read the script"},
    };
    for (const Case& c : cases) {
        ProgramRun run = runProgram(dir, c.args);
        EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        if (c.code == 1)
            EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        else
            EXPECT_NE(run.err.find("usage: zemble-orin"), std::string::npos);
    }
    // Asking for help is no error: the text goes to stdout and the exit code is 0, unlike the
    // usage text after a bad option.
    ProgramRun help = runProgram(dir, "--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--fixed-step"), std::string::npos);
}

TEST(Program, ScreenshotsOfBothProfilesAndTheSplash)
{
    TempDir dir;
    struct Case { const char* profile; uint32_t w; uint32_t h; };
    const Case cases[] = {{"tablet", 1024, 768}, {"phone", 640, 1136}};
    for (const Case& c : cases) {
        std::string shot = dir.file(std::string(c.profile) + ".png");
        ProgramRun run = runProgram(dir, std::string("--headless --frames 20 --profile ") + c.profile + " --documents " +
                                      dir.file("D") + " --screenshot " + shot);
        ASSERT_EQ(run.code, 0) << run.err;
        std::string bytes = TempDir::read(shot);
        // A PNG starts with an 8-byte signature, then the header chunk's length and type (8
        // bytes), width and height (8 bytes). That puts the bit depth at byte 24 and the colour
        // type at 25, so both must exist before they are read.
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(static_cast<uint8_t>(bytes[24]), 8);  // bit depth
        EXPECT_EQ(static_cast<uint8_t>(bytes[25]), 2);  // RGB
        PngImage image;
        ASSERT_TRUE(image.decode(bytes));
        EXPECT_EQ(image.width, c.w);
        EXPECT_EQ(image.height, c.h);
    }

    // The launch picture's corner colour first.
    PngImage launch;
    ASSERT_TRUE(launch.load(kBundle + "/LaunchImage-700-Landscape~ipad.png"));
    // The first picture is taken before any wait, while the splash is up, the second 12 steps
    // later. The script has no quit line and the run no frame limit, so the test also relies on
    // the program ending with its script.
    dir.write("s.txt", "screenshot " + dir.file("first.png") + "\nwait 12\nscreenshot " + dir.file("later.png") +
                           "\nwait 1\n");
    ProgramRun run = runProgram(dir, "--headless --documents " + dir.file("D") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    PngImage first, later;
    ASSERT_TRUE(first.load(dir.file("first.png")));
    ASSERT_TRUE(later.load(dir.file("later.png")));
    // Each channel may lie between 0.7 of the launch picture's value less 8 and that value plus 8:
    // for a corner value of 200, from 132 to 208.
    for (int channel = 0; channel < 3; ++channel) {
        float corner = launch.rgba[static_cast<size_t>(channel)];
        EXPECT_GE(first.rgba[static_cast<size_t>(channel)] + 8.0f, 0.7f * corner) << channel;
        EXPECT_LE(first.rgba[static_cast<size_t>(channel)], corner + 8.0f) << channel;
    }
    // Then the main menu's flat background, without a trace of the splash.
    const int background[3] = {46, 98, 74};
    // Counts the colour channels of the top 100 by 100 pixels that differ by more than 3 from the
    // background; a red of 43 to 49 passes for 46. Pixels take four values each, and the fourth,
    // alpha, is not compared.
    size_t off = 0;
    for (uint32_t y = 0; y < 100; ++y)
        for (uint32_t x = 0; x < 100; ++x)
            for (int channel = 0; channel < 3; ++channel)
                off += std::abs(later.rgba[(y * later.width + x) * 4 + static_cast<uint32_t>(channel)] -
                                background[channel]) > 3;
    EXPECT_EQ(off, 0u);
}

TEST(Program, FocusScriptsAndTheReturnToTheMainMenu)
{
    TempDir dir;
    dir.write("focus.txt", "focus lost\nwait 180\nfocus gained\nwait 2\nquit\n");
    struct Case { const char* userConfig; bool resets; };
    const Case cases[] = {{"initgame_params_reset_to_main_menu_timeout 1\n", true}, {"", false}};
    for (const Case& c : cases) {
        // Each case gets its own folder, so the session count starts afresh and the timeout set
        // for one does not reach the other.
        std::string docs = dir.file(c.resets ? "short" : "default");
        dir.write(std::string(c.resets ? "short" : "default") + "/config.txt", c.userConfig);
        ProgramRun run = runProgram(dir, "--headless --documents " + docs + " --trace " + docs + "/t.txt --script " +
                                      dir.file("focus.txt"));
        ASSERT_EQ(run.code, 0) << run.err;
        std::string trace = TempDir::read(docs + "/t.txt");
        size_t close = traceLine(trace, "event event_application_close");
        ASSERT_NE(close, std::string::npos) << trace;
        // Both searches start at the close event, so the main menu shown at launch is not taken
        // for a return to it.
        size_t layout = traceLine(trace, "layout MainMenu", close);
        size_t back = traceLine(trace, "event event_application_return", close);
        EXPECT_NE(back, std::string::npos) << trace;
        // A missing layout line gives npos, the largest size_t, so it fails this comparison too. A
        // missing return event would let it pass, which is why that one is checked first.
        if (c.resets)
            EXPECT_LT(layout, back) << trace;
        else
            EXPECT_EQ(layout, std::string::npos) << trace;
        // Launch was session 1; coming back after the wait counts as session 2, with or without
        // the reset to the main menu.
        EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "social_net_session_number"), "2");
    }
}

TEST(Program, BadScriptsStopWithTheirLine)
{
    TempDir dir;
    dir.write("typo.txt", "wait 1\n# fine\ntapp 1 2\n");
    ProgramRun run = runProgram(dir, "--headless --documents " + dir.file("D") + " --script " + dir.file("typo.txt"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(dir.file("typo.txt") + ":3: "), std::string::npos) << run.err;

    std::string garbage;
    // The first character steps through the printable codes 33 to 122: i = 0 gives 33, i = 1 gives
    // 70, i = 3 gives 33 + 111 % 90 = 54. The %s%n would do harm if a script line were ever used
    // as a printf format.
    for (int i = 0; i < 200; ++i)
        garbage += std::string(1, static_cast<char>(33 + (i * 37) % 90)) + "\x7f\x01 %s%n {[\n";
    dir.write("garbage.txt", garbage);
    run = runProgram(dir, "--headless --documents " + dir.file("D") + " --script " + dir.file("garbage.txt"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(":1: "), std::string::npos) << run.err;

    // This command is spelt correctly but names a package that does not exist, so the error must
    // come from the command itself and still carry its line number.
    dir.write("react.txt", "wait 1\nreact main_game_9 Fire Water\n");
    run = runProgram(dir, "--headless --documents " + dir.file("D") + " --script " + dir.file("react.txt"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(":2: react: no package main_game_9"), std::string::npos) << run.err;
}

TEST(Program, SurvivesCorruptConfigurationMissingSplashAndSigterm)
{
    TempDir dir;
    // The length is passed because the text begins with a zero byte; without it the string would
    // end there and the file would be empty.
    dir.write("D/config.txt", std::string("\x00\xff\xfe garbage\n\n\n===\nsocial_net_session_number x\n", 40));
    ProgramRun run = runProgram(dir, "--headless --frames 20 --documents " + dir.file("D"));
    EXPECT_EQ(run.code, 0) << run.err;

    std::string ignored;
    std::string bundle = dir.file("bundle");
    // A real copy, not links, so the sample bundle stays whole when the pictures are removed.
    ASSERT_EQ(runCommand("cp -r " + kBundle + " " + bundle + " && rm " + bundle + "/*.png", ignored), 0);
    run = runProgram(dir, "--headless --frames 20 --bundle " + bundle + " --documents " + dir.file("E"));
    EXPECT_EQ(run.code, 0) << run.err;

    // SIGTERM in the middle of a long run: an orderly quit that saves.
    std::string docs = dir.file("F");
    const std::string trace = dir.file("f-trace.txt");
    // The shell and env each replace themselves with the next program, so this process id is the
    // program's own and the signal reaches it directly. The frame count is far too high for the
    // run to end by itself first.
    const pid_t child = startProgram(dir,
                                     "--headless --fixed-step 16 --frames 100000000 --documents " + docs +
                                         " --trace " + trace,
                                     kQuitInOrder);
    // Must stop the test here: kill with a process id of -1 would signal every process the user
    // may signal.
    ASSERT_GT(child, 0);
    // The main menu shows once set-up is over; on a loaded machine that may
    // take a while. (A quit asked for during set-up waits for it, and a set-up
    // that runs past the signal's grace time is cut short.)
    const bool started =
        waitFor([&] { return TempDir::read(trace).find("event event_layout_did_change") != std::string::npos; }, 60);
    // Only an EXPECT, so that the program is still ended and reaped below when the menu never
    // showed.
    EXPECT_TRUE(started) << "no main menu after 60 s";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Waits up to 120 seconds, well under the ten minutes that kQuitInOrder gives the watchdog, so
    // a hung quit shows up here as -1.
    const int status = terminateProgram(child);
    ASSERT_NE(status, -1) << "still running two minutes after SIGTERM";
    // A program that did not handle SIGTERM would be ended by the signal and fail this check; an
    // orderly quit exits by itself with 0.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TempDir::read(dir.file("stderr.txt")).find("ending now"), std::string::npos)
        << "the watchdog ended the quit";
    EXPECT_FALSE(configValue(TempDir::read(docs + "/config.txt"), "social_net_session_end").empty());
}

TEST(Launcher, HeadlessDefaultsWithoutADisplay)
{
    TempDir dir;
    dir.write("fake.sh", "#!/bin/sh\necho \"$@\"\n");
    ASSERT_EQ(chmod(dir.file("fake.sh").c_str(), 0755), 0);
    std::string launcher = BuildPaths::sourceDir() + "/tools/launch.sh";
    std::string env = "ZEMBLE_ORIN=" + dir.file("fake.sh") + " XDG_DATA_HOME=" + dir.file("xdg");
    // runProgram removes DISPLAY and WAYLAND_DISPLAY, which is what makes the launcher choose its
    // headless defaults. They come before the caller's own arguments.
    ProgramRun plain = runProgram(dir, "--profile phone", env, launcher);
    EXPECT_EQ(plain.code, 0);
    EXPECT_NE(plain.out.find("--headless --frames 600 --screenshot " + dir.file("xdg") +
                             "/zemble-orin/last-run.png --profile phone"),
              std::string::npos)
        << plain.out;
    EXPECT_NE(plain.out.find("last-run.png"), std::string::npos);
    ProgramRun scripted = runProgram(dir, "--script s.txt", env, launcher);
    // With a script given, only --headless is added: the whole line is compared, so a frame limit
    // or a screenshot would fail it.
    EXPECT_EQ(lines(scripted.out).at(0), "--headless --script s.txt");
}

TEST(Launcher, OpensAnX11WindowUnderXvfb)
{
    XvfbServer xvfb;
    if (!xvfb.ok())
        GTEST_SKIP() << "Xvfb is not available";
    TempDir dir;
    std::string launcher = BuildPaths::sourceDir() + "/tools/launch.sh";
    std::string output;
    // Not started through runProgram, which would take DISPLAY away and force the offscreen
    // driver. SDL_VIDEODRIVER is unset too, so an inherited value cannot keep SDL from choosing
    // X11.
    int code = runCommand("( env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 DISPLAY=" + xvfb.display() +
                              " ZEMBLE_ORIN=" + kProgram + " " + launcher + " --frames 60 --documents " +
                              dir.file("D") + " 2>" + dir.file("err.txt") + " )",
                          output);
    EXPECT_EQ(code, 0) << output << TempDir::read(dir.file("err.txt"));
    std::string err = TempDir::read(dir.file("err.txt"));
    // The exit code alone would not show that a window was used; the reported driver has to be
    // x11.
    EXPECT_EQ(lines(err).at(0).rfind("zemble-orin: video driver x11,", 0), 0u) << err;
}
