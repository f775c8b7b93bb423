// Nothing costs until it is used: the libraries of what a run may never show
// (the movie decoder, opened with the first movie; the web engine, opened with
// the first page) are not mapped by a start that shows none of it, read from
// the running program's own maps; the first movie then maps the decoder's
// alone and plays. Where the movie module cannot be loaded the game still
// runs: a movie ends at once with one log line.
#include "MappedLibraries.h"
#include "ProgramSupport.h"
#include "ProgramWithoutModules.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using mapped_libraries::mapped;

// Waits, looking often, until the file is there: at most `seconds`.
bool appears(const std::string& path, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// Headless: once the main menu is up no library of the movie is mapped (read
// while the script waits six hundred frames after its dump); the first movie
// maps them and plays.
TEST(UnusedLibrariesProgramTest, AStartMapsTheMovieDecoderOnlyWithTheFirstMovie)
{
    TempDir dir;
    const std::string d = dir.file("D");
    std::filesystem::create_directories(d);
    dir.write("D/config.txt", "showed_intro 1\n");
    quietBonuses(d);
    dir.write("s.txt", "wait 30\ndump " + d + "/ready.txt\nwait 600\ndevice video " + BuildPaths::fixturesDir() +
                           "/movies/plain.mp4\nwait 30\ndump " + d + "/after.txt\nwait 1000000\nquit\n");
    const pid_t pid = startProgram(
        dir, "--headless --profile tablet --documents " + d + " --trace " + d + "/t.txt --script " + dir.file("s.txt"),
        kQuitInOrder);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(appears(d + "/ready.txt", 120)) << TempDir::read(dir.file("stderr.txt"));
    EXPECT_EQ(mapped(pid, "movie"), std::vector<std::string>{});
    EXPECT_EQ(mapped(pid, "web"), std::vector<std::string>{});
    EXPECT_EQ(TempDir::read(d + "/t.txt").find("device video"), std::string::npos) << "read too late";
    ASSERT_TRUE(appears(d + "/after.txt", 120)) << TempDir::read(dir.file("stderr.txt"));
    const std::vector<std::string> now = mapped(pid, "movie");
    EXPECT_EQ(std::count(now.begin(), now.end(), "/zemble-orin-movies.so"), 1) << now.size();
    EXPECT_EQ(std::count(now.begin(), now.end(), "/libavcodec.so"), 1) << now.size();
    EXPECT_EQ(mapped(pid, "web"), std::vector<std::string>{});
    const int status = terminateProgram(pid);
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(TempDir::read(d + "/t.txt").find("device video plain.mp4 started\n"), std::string::npos);
    EXPECT_NE(TempDir::read(d + "/after.txt").find("\n  movie file=plain.mp4 state=playing\n"), std::string::npos);
    EXPECT_EQ(TempDir::read(dir.file("stderr.txt")).find("movie:"), std::string::npos);
}

// A copy of the program without its modules beside it: a movie ends at once,
// with one log line naming why and its one end, the music back after it, and
// the game plays on.
TEST(UnusedLibrariesProgramTest, WithoutTheMovieModuleAMovieEndsAtOnce)
{
    ProgramWithoutModules copy;
    ASSERT_FALSE(copy.program().empty());
    TempDir dir;
    const std::string d = dir.file("D");
    std::filesystem::create_directories(d);
    dir.write("D/config.txt", "showed_intro 1\noptions_music 1\n");
    quietBonuses(d);
    dir.write("s.txt", "wait 12\ncmd - music_set_pl menu\nwait 5\ndevice video " + BuildPaths::fixturesDir() +
                           "/movies/plain.mp4\nwait 5\ndump " + d + "/a.txt\nwait 20\nquit\n");
    const ProgramRun run = runProgram(dir,
                                      "--headless --profile tablet --fixed-step 20 --bundle " + kBundle +
                                          " --documents " + d + " --trace " + d + "/t.txt --script " +
                                          dir.file("s.txt"),
                                      "", copy.program());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(occurrences(run.err, "movie: cannot play plain.mp4: the movie decoder cannot be loaded (there is no "
                                   "zemble-orin-movies.so beside the program)\n"),
              1u)
        << run.err;
    EXPECT_EQ(occurrences(run.err, "movie: "), 1u) << run.err;
    const std::string trace = TempDir::read(d + "/t.txt");
    EXPECT_EQ(missingInOrder(trace, {"device video plain.mp4 started", "device video plain.mp4 ended closed=0", "music "}),
              "")
        << trace;
    EXPECT_EQ(occurrences(trace, "device video plain.mp4 ended"), 1u);
    EXPECT_EQ(TempDir::read(d + "/a.txt").find("movie file="), std::string::npos);
}
