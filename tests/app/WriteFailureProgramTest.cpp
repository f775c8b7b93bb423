// The game on a documents folder whose writes begin to fail while it plays
// (a full disk, a folder turned read-only): it keeps playing, drawing and
// answering taps, logs each failing file once, writes everything again when
// the folder can be written again, and ends promptly on SIGTERM.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

size_t count(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

} // namespace

TEST(WriteFailureProgram, PlaysOnWhileTheDocumentsCannotBeWrittenAndSavesOnceTheyCan)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    const std::string shots = dir.file("shots");
    const std::string trigger = dir.file("writes-fail.png");
    std::filesystem::create_directories(shots);
    quietBonuses(docs);
    const Point play = buttonCentre("1024x768", "main_menu.xml", "play");
    dir.write("s.txt", "wait 10\n"
                       "react main_game_1 Water Fire\n"
                       "react main_game_1 Fire Earth\n"
                       "wait 10\n"
                       "screenshot " + shots + "/before.png\n"
                       "wait 2\n"
                       // From this frame on no file of the documents folder can be written.
                       "screenshot " + trigger + "\n"
                       "wait 5\n"
                       "react main_game_1 Water Water\n"
                       "tap " + at(play) + "\n"
                       "wait 60\n"
                       "screenshot " + shots + "/during.png\n"
                       "wait 400\n"
                       "screenshot " + shots + "/failing.png\n"
                       "wait 1000000\n");
    const std::string env = "LD_PRELOAD=" + BuildPaths::binaryDir() + "/libfail_writes.so ZEMBLE_FAIL_WRITES_BELOW=" +
                            docs + " ZEMBLE_FAIL_WRITES_WHEN=" + trigger +
                            " ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0:"
                            "verify_asan_link_order=0";
    const std::string trace = dir.file("t.txt");
    const pid_t child = startProgram(dir,
                                     "--headless --fixed-step 16 --documents " + docs + " --trace " + trace +
                                         " --script " + dir.file("s.txt"),
                                     env);
    ASSERT_GT(child, 0);

    // The game plays on: later reactions and taps are handled and later
    // frames drawn.
    const bool played = waitFor([&] { return exists(shots + "/failing.png"); }, 240);
    if (!played)
        killProgram(child);
    ASSERT_TRUE(played) << "the game stopped once its writes failed\n"
                        << TempDir::read(dir.file("stderr.txt")).substr(0, 4000);
    EXPECT_EQ(missingInOrder(TempDir::read(trace), {"react main_game_1 Water Fire made Steam",
                                                    "react main_game_1 Fire Earth made Lava",
                                                    "react main_game_1 Water Water made Sea",
                                                    "command - main_menu_play", "layout Teaser"}),
              "");
    EXPECT_TRUE(exists(shots + "/during.png"));
    const std::string save = docs + "/main_game_1_save.xml";
    EXPECT_NE(TempDir::read(save).find("\"Lava\""), std::string::npos);
    EXPECT_EQ(TempDir::read(save).find("\"Sea\""), std::string::npos) << "the folder could not be written";
    // Each failing file is logged once, not at every attempt.
    const std::string platformLog = TempDir::read(dir.file("stderr.txt"));
    const std::string log = TempDir::read(dir.file("stdout.txt"));
    EXPECT_EQ(count(platformLog, "Error writing file " + docs + "/config.txt:"), 1u) << platformLog;
    EXPECT_EQ(count(platformLog, "Error writing file " + save + ":"), 1u) << platformLog;
    EXPECT_EQ(count(log, docs + "/config.txt could not be written"), 1u) << log;

    // The folder can be written again: what was made meanwhile is saved.
    ASSERT_EQ(::unlink(trigger.c_str()), 0);
    EXPECT_TRUE(waitFor([&] { return TempDir::read(save).find("\"Sea\"") != std::string::npos; }, 60))
        << TempDir::read(save);

    const auto signalled = std::chrono::steady_clock::now();
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    EXPECT_LT(seconds, 2.0);
    EXPECT_TRUE(WIFEXITED(status)) << status;

    // A restart with working writes holds every discovery.
    ProgramRun again = runProgram(dir, "--headless --frames 30 --documents " + docs);
    ASSERT_EQ(again.code, 0) << again.err;
    for (const char* element : {"\"Steam\"", "\"Lava\"", "\"Sea\""}) {
        EXPECT_NE(TempDir::read(save).find(element), std::string::npos) << element;
        EXPECT_NE(TempDir::read(docs + "/opened_elements_save.xml").find(element), std::string::npos) << element;
    }
    EXPECT_FALSE(exists(docs + "/config.txt.unreadable"));
}
