// Movies over the game, end to end on the generator's movies
// (tools/make_movies.py): a script's `device video`, the Options screen's
// intro clip and the full-screen promotion's video. The picture on screen
// (turned upright when the movie says so), the end told once (played to its
// end or closed by the button, also while the file is still opening), the
// music off while a movie plays and back after the last one as the option
// says, and files that cannot be played ending at once while the game plays
// on, those whose index declares more than they hold without costing memory
// or time first.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kMovies = BuildPaths::fixturesDir() + "/movies/";

// The colour of a screenshot's pixel at a fraction of its width and height.
std::vector<int> pixelOf(const std::string& path, double fx, double fy)
{
    PngImage shot;
    if (!shot.load(path))
        return {};
    const size_t x = static_cast<size_t>(fx * shot.width);
    const size_t y = static_cast<size_t>(fy * shot.height);
    const size_t p = (y * shot.width + x) * 4;
    return {shot.rgba[p], shot.rgba[p + 1], shot.rgba[p + 2]};
}

::testing::AssertionResult near(const std::vector<int>& got, const std::vector<int>& wanted)
{
    if (got.size() == 3 && std::abs(got[0] - wanted[0]) <= 8 && std::abs(got[1] - wanted[1]) <= 8 &&
        std::abs(got[2] - wanted[2]) <= 8)
        return ::testing::AssertionSuccess();
    std::string text;
    for (int channel : got)
        text += std::to_string(channel) + " ";
    return ::testing::AssertionFailure() << "the pixel is " << text;
}

// The trace's lines after the first that starts with `from`, up to the first
// after it that starts with `to` (or the end; `to` empty: the end), both left
// out.
std::vector<std::string> linesBetween(const std::string& trace, const std::string& from, const std::string& to)
{
    std::vector<std::string> between;
    bool inside = false;
    for (const std::string& line : lines(trace)) {
        if (!inside && line.rfind(from, 0) == 0) {
            inside = true;
        } else if (inside && !to.empty() && line.rfind(to, 0) == 0) {
            return between;
        } else if (inside) {
            between.push_back(line);
        }
    }
    return between;
}


size_t musicLines(const std::vector<std::string>& part)
{
    size_t count = 0;
    for (const std::string& line : part)
        count += line.rfind("music ", 0) == 0;
    return count;
}

// The menu's music plays first; a movie then plays over the main menu.
std::string movieScript(const std::string& movie)
{
    return "wait 12\ncmd - music_set_pl menu\nwait 5\ndevice video " + movie + "\n";
}

} // namespace

// The plain blue movie over the main menu: a screenshot in its middle shows
// the blue over the screen (black bars where a 16:9 picture leaves room), its
// close button at the top right; it ends by itself after two seconds, told
// once; the music stops for it and comes back when "options_music" is on. On
// the phone a tap on its close button ends it at once, closed by the player.
TEST(MoviesProgramTest, APlainMoviePlaysToItsEndOrUntilClosed)
{
    const std::vector<int> blue{60, 120, 220};
    struct Case {
        const char* profile;
        bool music;
        std::string steps;
        const char* ended;
    };
    const Case cases[] = {
        {"tablet", true, "wait 50\nscreenshot SHOT\ndump DUMP\nwait 75\n", "device video plain.mp4 ended closed=0"},
        {"tablet", false, "wait 50\nscreenshot SHOT\ndump DUMP\nwait 75\n", "device video plain.mp4 ended closed=0"},
        {"phone", true, "wait 50\nscreenshot SHOT\ndump DUMP\ntap 296 24\nwait 2\n",
         "device video plain.mp4 ended closed=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + (c.music ? " with music" : " without music"));
        TempDir dir;
        const std::string d = dir.file("D");
        std::string steps = c.steps;
        steps.replace(steps.find("SHOT"), 4, d + "/middle.png");
        steps.replace(steps.find("DUMP"), 4, d + "/a.txt");
        const ProgramRun run =
            runOnFreshDocuments(dir, c.profile, movieScript(kMovies + "plain.mp4") + steps + "dump " + d + "/b.txt\n",
                                std::string("showed_intro 1\noptions_music ") + (c.music ? "1" : "0"));
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string trace = TempDir::read(d + "/t.txt");
        EXPECT_EQ(occurrences(trace, "device video plain.mp4 started\n"), 1u) << trace;
        EXPECT_EQ(occurrences(trace, "device video plain.mp4 ended"), 1u) << trace;
        EXPECT_NE(traceLine(trace, c.ended), std::string::npos) << trace;
        // Off for the movie, back after it only with the option on.
        EXPECT_EQ(musicLines(linesBetween(trace, "device video plain.mp4 started", "device video plain.mp4 ended")),
                  0u);
        EXPECT_EQ(musicLines(linesBetween(trace, "device video plain.mp4 ended", "")), c.music ? 1u : 0u)
            << trace;
        EXPECT_EQ(run.err.find("movie:"), std::string::npos) << run.err;

        EXPECT_NE(TempDir::read(d + "/a.txt").find("\n  movie file=plain.mp4 state=playing\n"), std::string::npos);
        EXPECT_EQ(TempDir::read(d + "/b.txt").find("movie file="), std::string::npos);
        const std::string shot = d + "/middle.png";
        EXPECT_TRUE(near(pixelOf(shot, 0.5, 0.5), blue));
        EXPECT_TRUE(near(pixelOf(shot, 0.25, 0.45), blue));
        EXPECT_TRUE(near(pixelOf(shot, 0.5, 0.02), {0, 0, 0}));
        // The close button's picture, not the black, at the top right.
        EXPECT_FALSE(near(pixelOf(shot, 1.0 - 24.0 / (c.profile == std::string("phone") ? 320 : 1024), 0.02),
                          {0, 0, 0}));
    }
}

// A movie cut short plays what it holds and ends where its data ends, a
// text file named ".mp4" ends at once: one log line each naming it, one end
// each, and the game goes on (the Options button then opens Options).
TEST(MoviesProgramTest, WhatCannotBePlayedEndsAndTheGamePlaysOn)
{
    TempDir dir;
    const std::string plain = TempDir::read(kMovies + "plain.mp4");
    ASSERT_FALSE(plain.empty());
    const std::string cut = dir.write("cut.mp4", plain.substr(0, plain.size() / 2));
    const std::string text = dir.write("notes.mp4", "These are notes, not a movie.\n");
    const std::string d = dir.file("D");
    const Point options = buttonCentre(aspectOf("tablet"), "main_menu.xml", "options");
    const ProgramRun run = runOnFreshDocuments(
        dir, "tablet",
        "wait 12\ndevice video " + cut + "\nwait 150\ndump " + d + "/a.txt\ndevice video " + text + "\nwait 1\ndump " +
            d + "/b.txt\ntap " + at(options) + "\nwait 30\n",
        "showed_intro 1");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_EQ(missingInOrder(trace, {"device video cut.mp4 started", "device video cut.mp4 ended closed=0",
                                     "device video notes.mp4 started", "device video notes.mp4 ended closed=0",
                                     "layout Options"}),
              "")
        << trace;
    EXPECT_EQ(occurrences(trace, "device video cut.mp4 ended"), 1u);
    EXPECT_EQ(occurrences(trace, "device video notes.mp4 ended"), 1u);
    EXPECT_EQ(occurrences(run.err, "movie: cannot play cut.mp4: it is cut short or damaged\n"), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "movie: cannot play notes.mp4: it is not an MP4 movie"), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "movie: "), 2u) << run.err;
    EXPECT_EQ(TempDir::read(d + "/a.txt").find("movie file="), std::string::npos);
    EXPECT_EQ(TempDir::read(d + "/b.txt").find("movie file="), std::string::npos);
}

// The game's own clip: Options, "intro", then its screen's "play_intro"
// plays the sample's intro movie full screen, which ends by itself after its
// second (no delegate: only the trace tells).
TEST(MoviesProgramTest, TheIntroClipPlaysFromItsScreen)
{
    TempDir dir;
    const std::string d = dir.file("D");
    const std::string aspect = aspectOf("phone");
    const ProgramRun run = runOnFreshDocuments(
        dir, "phone",
        "wait 12\ncmd - layout Options none\nwait 30\ntap " + at(buttonCentre(aspect, "options.xml", "intro")) +
            "\nwait 30\ntap " + at(buttonCentre(aspect, "videoads/intro_layout.xml", "play_intro")) +
            "\nwait 25\nscreenshot " + d + "/intro.png\nwait 60\n",
        "showed_intro 1");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_EQ(missingInOrder(trace, {"layout videoad_intro_layout", "event play_video_ad",
                                     "device video intro.mp4 started", "device video intro.mp4 ended closed=0"}),
              "")
        << trace;
    EXPECT_EQ(run.err.find("movie:"), std::string::npos) << run.err;
    // The clip's dark blue below its band.
    EXPECT_TRUE(near(pixelOf(d + "/intro.png", 0.5, 0.52), {30, 30, 60}));
}

// The full-screen promotion with its video: the server's list names a video
// besides the box's pictures; when the box is offered the video plays over
// the game first (its start counted), and the box is there when it ends.
// Watched to its end it counts as watched; closed by its button it does not.
TEST(MoviesProgramTest, TheFullscreenPromotionPlaysItsVideoFirst)
{
    auto server = std::make_unique<HttpTestServer>("services_stub.py");
    ASSERT_TRUE(server->running());
    const std::string files = server->url("/files/");
    const std::string list =
        R"({"promo":[{"id":21,"promo_type":"fullscreen","vertical_priority":1,"horizontal_priority":1,"content":[)"
        R"({"type":"file","name":"fullscreen_promo_background_image","version":1,"path":")" + files +
        R"(","filename":"promo_square.png"},{"type":"file","name":"fullscreen_promo_logo_image","version":1,)"
        R"("path":")" + files + R"(","filename":"promo_main.png"},{"type":"file","name":"fullscreen_promo_video",)"
        R"("version":1,"path":")" + files + R"(","filename":"promo_video.mp4"},)"
        R"({"type":"url","name":"promo_link","url":"https://promo.example/vask","platform":"ios","store":"apple",)"
        R"("game_type":"full","game_id":"vask"}]}]})";
    std::string quoted;
    for (char c : list)
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    server->post("/control", R"({"server": {"get_promo": {"body": ")" + quoted + R"("}}})");

    // In a game, two returns from the reaction screen with an interval of one
    // offer the box.
    const std::string offer = "wait 250\ncmd - play_episode main_game_1\nwait 30\n"
                              "event event_return_to_game_from_reaction\nevent event_return_to_game_from_reaction\n"
                              "wait 25\n";
    struct Case {
        const char* name;
        std::string after;
        const char* ended;
        size_t watched;
    };
    const Case cases[] = {
        {"watched", "screenshot SHOT\nwait 100\ndump DUMP\n", "ended closed=0", 1},
        {"closed", "screenshot SHOT\ntap 1000 24\nwait 30\ndump DUMP\n", "ended closed=1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string d = dir.file("D");
        std::string after = c.after;
        after.replace(after.find("SHOT"), 4, d + "/video.png");
        after.replace(after.find("DUMP"), 4, d + "/box.txt");
        std::filesystem::create_directories(d);
        dir.write("D/config.txt", "showed_intro 1\ncount_element_to_show_promo_after_reaction 1\n");
        quietBonuses(d);
        dir.write("s.txt", offer + after + "quit\n");
        const ProgramRun run = runProgram(dir,
                                          "--headless --fixed-step 20 --documents " + d + " --trace " + d +
                                              "/t.txt --script " + dir.file("s.txt"),
                                          "ZEMBLE_ORIN_SERVER_URL=" + server->url(""));
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string trace = TempDir::read(d + "/t.txt");
        EXPECT_EQ(missingInOrder(trace, {"stat promo_2_0_fullscreen_promo_shown",
                                         "device video promo_video.mp4 started",
                                         "stat promo_2_0_fullscreen_promo_video_started",
                                         std::string("device video promo_video.mp4 ") + c.ended}),
                  "")
            << trace;
        EXPECT_EQ(occurrences(trace, "device video promo_video.mp4 ended"), 1u) << trace;
        EXPECT_EQ(occurrences(trace, "stat promo_2_0_fullscreen_promo_video_watched"), c.watched) << trace;
        EXPECT_TRUE(near(pixelOf(d + "/video.png", 0.5, 0.5), {150, 60, 200}));
        const std::string box = TempDir::read(d + "/box.txt");
        EXPECT_EQ(box.find("movie file="), std::string::npos) << box;
        EXPECT_NE(box.find("\ndialogs state=0 current=fullscreen_promo "), std::string::npos) << box;
    }
}

namespace {

// A run of the program started by startProgram, waited for: its wait
// status, its peak memory and how long it took.
struct MeasuredRun {
    int status = -1;
    long peakKilobytes = 0;
    double seconds = 0;
};

MeasuredRun runMeasured(const TempDir& dir, const std::string& args, const std::string& env = "")
{
    MeasuredRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = startProgram(dir, args, env);
    struct rusage usage = {};
    if (pid > 0 && ::wait4(pid, &run.status, 0, &usage) == pid)
        run.peakKilobytes = usage.ru_maxrss;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

std::string headlessArgs(const TempDir& dir, const std::string& script)
{
    std::filesystem::remove_all(dir.file("D"));
    std::filesystem::create_directories(dir.file("D"));
    dir.write("D/config.txt", "showed_intro 1\n");
    quietBonuses(dir.file("D"));
    dir.write("s.txt", script + "quit\n");
    return "--headless --profile tablet --fixed-step 20 --documents " + dir.file("D") + " --trace " +
           dir.file("D/t.txt") + " --script " + dir.file("s.txt");
}

} // namespace

// The generator's files whose index declares far more than they hold (four
// tracks of five million pictures each in a few kilobytes; sixteen tracks of
// 8192 x 8192 pictures) end at once with one log line each, as any file that
// cannot be played: the run takes less than 64 MB more at its peak than the
// same run refusing a small movie of another codec (which opens the movie
// module and its libraries as well, so that only the file's own cost is
// measured), and about as long (here: well within the tens of seconds their
// index once took).
TEST(MoviesProgramTest, AFileThatDeclaresMoreThanItHoldsIsRefusedAtOnce)
{
    TempDir dir;
    const std::string rest = "wait 5\ndump " + dir.file("D/a.txt") + "\nwait 10\n";
    const MeasuredRun without =
        runMeasured(dir, headlessArgs(dir, "wait 12\ndevice video " + kMovies + "other_codec.mp4\n" + rest));
    ASSERT_TRUE(WIFEXITED(without.status) && WEXITSTATUS(without.status) == 0) << TempDir::read(dir.file("stderr.txt"));
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"many_pictures.mp4", "movie: cannot play many_pictures.mp4: its index declares 5000000 pictures in a track, "
                              "more than the 108000 a movie may have\n"},
        {"large_streams.mp4", "movie: cannot play large_streams.mp4: its pictures are 8192 x 8192 pixels, more than "
                              "4096 a side or 8847360 in all\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const MeasuredRun run =
            runMeasured(dir, headlessArgs(dir, "wait 12\ndevice video " + kMovies + c.file + "\n" + rest));
        const std::string err = TempDir::read(dir.file("stderr.txt"));
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << err;
        EXPECT_EQ(occurrences(err, c.line), 1u) << err;
        EXPECT_EQ(occurrences(err, "movie: "), 1u) << err;
        const std::string trace = TempDir::read(dir.file("D/t.txt"));
        const std::string name = c.file;
        EXPECT_EQ(missingInOrder(trace, {"device video " + name + " started", "device video " + name + " ended closed=0"}),
                  "")
            << trace;
        EXPECT_EQ(occurrences(trace, "device video " + name + " ended"), 1u);
        EXPECT_EQ(TempDir::read(dir.file("D/a.txt")).find("movie file="), std::string::npos);
        EXPECT_LT(run.peakKilobytes, without.peakKilobytes + 64 * 1024)
            << (run.peakKilobytes - without.peakKilobytes) / 1024 << " MB more";
        EXPECT_LT(run.seconds, without.seconds + 20.0);
    }
}

// A movie whose file hangs while it opens (its reads stall, as on a disk
// that has stopped answering) closes at once with the back key: the end is
// told, the game plays on and quits at once, never waiting for the read. In
// a window on a display (Xvfb), where frames never wait for a movie's
// pictures (a headless run waits for each, at most ten seconds).
TEST(MoviesProgramTest, AMovieStoppedWhileItOpensStopsAtOnce)
{
    XvfbServer xvfb;
    if (!xvfb.ok())
        GTEST_SKIP() << "Xvfb is not available";
    TempDir dir;
    const std::string movie = dir.write("stalled.mp4", TempDir::read(kMovies + "plain.mp4"));
    const std::string env = "SDL_VIDEODRIVER=x11 DISPLAY=" + xvfb.display() + " LD_PRELOAD=" + BuildPaths::binaryDir() +
                            "/libstall_reads.so ZEMBLE_STALL_READS=" + movie + " ZEMBLE_STALL_READS_MS=60000 " +
                            kPreloadAsan;
    std::string args = headlessArgs(dir,
                                    "wait 12\ndevice video " + movie + "\nwait 10\ndump " + dir.file("D/a.txt") +
                                        "\nkey back\nwait 2\ndump " + dir.file("D/b.txt") + "\n");
    args.replace(0, std::string("--headless ").size(), "");
    const MeasuredRun run = runMeasured(dir, args, env);
    const std::string err = TempDir::read(dir.file("stderr.txt"));
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << err;
    // The stalled read lasts a minute: the run is over long before.
    EXPECT_LT(run.seconds, 40.0);
    const std::string trace = TempDir::read(dir.file("D/t.txt"));
    EXPECT_EQ(missingInOrder(trace, {"device video stalled.mp4 started", "device video stalled.mp4 ended closed=1"}), "")
        << trace;
    EXPECT_EQ(occurrences(trace, "device video stalled.mp4 ended"), 1u);
    EXPECT_NE(TempDir::read(dir.file("D/a.txt")).find("\n  movie file=stalled.mp4 state=playing\n"), std::string::npos);
    EXPECT_EQ(TempDir::read(dir.file("D/b.txt")).find("movie file="), std::string::npos);
    EXPECT_EQ(err.find("movie:"), std::string::npos) << err;
}

// A movie stored turned a quarter to the left with a track that turns it
// back when shown (ffmpeg's "rotate" of 90) shows upright: its top half red,
// its bottom left green and bottom right blue, letterboxed on the tablet.
TEST(MoviesProgramTest, ARotatedMovieShowsUpright)
{
    TempDir dir;
    const std::string d = dir.file("D");
    const ProgramRun run = runOnFreshDocuments(
        dir, "tablet", "wait 12\ndevice video " + kMovies + "rotated.mp4\nwait 5\nscreenshot " + d + "/shot.png\n",
        "showed_intro 1");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string shot = d + "/shot.png";
    EXPECT_TRUE(near(pixelOf(shot, 0.5, 0.3), {220, 40, 40}));
    EXPECT_TRUE(near(pixelOf(shot, 0.25, 0.75), {40, 200, 60}));
    EXPECT_TRUE(near(pixelOf(shot, 0.75, 0.75), {60, 120, 220}));
    // Letterboxed as a 16:9 picture: black above and below.
    EXPECT_TRUE(near(pixelOf(shot, 0.5, 0.05), {0, 0, 0}));
    EXPECT_EQ(run.err.find("movie:"), std::string::npos) << run.err;
}

// Two movies one over the other: the music, off for the first, stays off
// when the first ends while the second plays, and comes back once the
// second has ended too.
TEST(MoviesProgramTest, TheMusicWaitsForTheLastMovie)
{
    TempDir dir;
    const ProgramRun run = runOnFreshDocuments(dir, "tablet",
                                               movieScript(kMovies + "two_colours.mp4") + "wait 10\ndevice video " +
                                                   kMovies + "plain.mp4\nwait 150\n",
                                               "showed_intro 1\noptions_music 1");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("D/t.txt"));
    EXPECT_EQ(missingInOrder(trace, {"device video two_colours.mp4 started", "device video plain.mp4 started",
                                     "device video two_colours.mp4 ended closed=0",
                                     "device video plain.mp4 ended closed=0"}),
              "")
        << trace;
    EXPECT_EQ(musicLines(linesBetween(trace, "device video two_colours.mp4 started", "device video plain.mp4 ended")),
              0u)
        << trace;
    EXPECT_EQ(musicLines(linesBetween(trace, "device video plain.mp4 ended", "")), 1u) << trace;
}
