// The game on a documents folder whose writes begin to fail while it plays
// (a full disk, a folder turned read-only): it keeps playing, drawing and
// answering taps, logs each failing file once, writes everything again when
// the folder can be written again, and ends in order on SIGTERM, writing
// what it holds.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {


bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// The files of the documents folder `docs` that the game log says could not
// be written, in the order of their first failure.
std::vector<std::string> failedFiles(const std::string& log, const std::string& docs)
{
    std::vector<std::string> files;
    const std::string tail = " could not be written";
    for (size_t at = log.find(tail); at != std::string::npos; at = log.find(tail, at + tail.size())) {
        const size_t start = log.rfind(docs + "/", at);
        if (start == std::string::npos || log.find('\n', start) < at)
            continue;
        const std::string file = log.substr(start + docs.size() + 1, at - start - docs.size() - 1);
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    return files;
}

// Each file that could not be written says once that it is written again.
std::string notWrittenAgain(const std::string& log, const std::string& docs)
{
    std::string missing;
    for (const std::string& file : failedFiles(log, docs))
        if (occurrences(log, docs + "/" + file + " is written again") != 1)
            missing += file + " ";
    return missing;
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
                            docs + " ZEMBLE_FAIL_WRITES_WHEN=" + trigger + " " + kPreloadAsan + " " + kQuitInOrder;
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
    EXPECT_EQ(occurrences(platformLog, "Error writing file " + docs + "/config.txt:"), 1u) << platformLog;
    EXPECT_EQ(occurrences(platformLog, "Error writing file " + save + ":"), 1u) << platformLog;
    EXPECT_EQ(occurrences(log, docs + "/config.txt could not be written"), 1u) << log;

    // Every store that holds something it could not write.
    const std::vector<std::string> failed = failedFiles(log, docs);
    for (const char* file : {"config.txt", "main_game_1_save.xml", "opened_elements_save.xml", "planet_save.xml",
                             "tutorials_save.xml"})
        EXPECT_NE(std::find(failed.begin(), failed.end(), file), failed.end()) << file << "\n" << log;

    // The folder can be written again: what was made meanwhile is saved, by
    // every store, without a restart.
    ASSERT_EQ(::unlink(trigger.c_str()), 0);
    EXPECT_TRUE(waitFor([&] { return TempDir::read(save).find("\"Sea\"") != std::string::npos; }, 60))
        << TempDir::read(save);
    EXPECT_TRUE(waitFor([&] { return notWrittenAgain(TempDir::read(dir.file("stdout.txt")), docs).empty(); }, 60))
        << notWrittenAgain(TempDir::read(dir.file("stdout.txt")), docs);

    const int status = terminateProgram(child);
    ASSERT_NE(status, -1) << "still running two minutes after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // A restart with working writes holds every discovery.
    ProgramRun again = runProgram(dir, "--headless --frames 30 --documents " + docs);
    ASSERT_EQ(again.code, 0) << again.err;
    for (const char* element : {"\"Steam\"", "\"Lava\"", "\"Sea\""}) {
        EXPECT_NE(TempDir::read(save).find(element), std::string::npos) << element;
        EXPECT_NE(TempDir::read(docs + "/opened_elements_save.xml").find(element), std::string::npos) << element;
    }
    EXPECT_FALSE(exists(docs + "/config.txt.unreadable"));
}

// Writes fail, and the folder can be written again a moment before the game
// is told to end: it does not wait for the next try, every file it could not
// write is written as it ends.
TEST(WriteFailureProgram, WhatCouldNotBeWrittenIsWrittenAsTheGameEnds)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    const std::string trigger = dir.file("writes-fail.png");
    const std::string played = dir.file("played.png");
    quietBonuses(docs);
    dir.write("s.txt", "wait 10\n"
                       "screenshot " + trigger + "\n"
                       "wait 5\n"
                       "react main_game_1 Water Fire\n"
                       "react main_game_1 Air Fire\n"
                       "wait 30\n"
                       "screenshot " + played + "\n"
                       "wait 1000000\n");
    const std::string env = "LD_PRELOAD=" + BuildPaths::binaryDir() + "/libfail_writes.so ZEMBLE_FAIL_WRITES_BELOW=" +
                            docs + " ZEMBLE_FAIL_WRITES_WHEN=" + trigger + " " + kPreloadAsan + " " + kQuitInOrder;
    const pid_t child = startProgram(
        dir, "--headless --fixed-step 16 --documents " + docs + " --script " + dir.file("s.txt"), env);
    ASSERT_GT(child, 0);
    const bool reached = waitFor([&] { return exists(played); }, 240);
    if (!reached)
        killProgram(child);
    ASSERT_TRUE(reached) << TempDir::read(dir.file("stderr.txt")).substr(0, 4000);
    const std::string save = docs + "/main_game_1_save.xml";
    ASSERT_EQ(TempDir::read(save).find("\"Energy\""), std::string::npos) << "the folder could not be written";

    ASSERT_EQ(::unlink(trigger.c_str()), 0);
    const int status = terminateProgram(child);
    ASSERT_NE(status, -1) << "still running two minutes after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = TempDir::read(dir.file("stdout.txt"));
    const std::vector<std::string> failed = failedFiles(log, docs);
    for (const char* file : {"main_game_1_save.xml", "opened_elements_save.xml", "planet_save.xml"})
        EXPECT_NE(std::find(failed.begin(), failed.end(), file), failed.end()) << file << "\n" << log;
    EXPECT_EQ(notWrittenAgain(log, docs), "") << log;
    for (const char* element : {"\"Steam\"", "\"Energy\""}) {
        EXPECT_NE(TempDir::read(save).find(element), std::string::npos) << element;
        EXPECT_NE(TempDir::read(docs + "/opened_elements_save.xml").find(element), std::string::npos) << element;
    }
}

// The offer wall's credit is paid exactly once whichever of its two files
// cannot be written: the settings ("config.txt", where the credit and the
// receipt it paid are kept) or the wall's own balance under host/. The run
// that cannot write pays it in memory; what reaches the disk, after a restart
// with working writes and after one more, is the credit once, and the wall's
// balance is cleared only by a run that has stored the credit.
TEST(WriteFailureProgram, AnOfferWallCreditIsPaidOnceWhicheverFileCannotBeWritten)
{
    struct Case {
        const char* failing;  // below the documents folder
        size_t paidAgain;     // rewards the restart pays
        const char* manaAfter; // the settings' mana after the failing run
    };
    // The bundle starts the player with 500 mana; the wall holds 40.
    const Case cases[] = {
        {"config.txt", 1, ""},
        {"host", 0, "540"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        TempDir dir;
        const std::string docs = dir.file("D");
        const std::string trigger = dir.file("writes-fail");
        const std::string walls = docs + "/host/house_walls.json";
        // The wall's bonus waits for its credit, so a credit becomes mana.
        dir.write("D/config.txt", "shop_bonus_1_state check\n");
        quietBonuses(docs);
        dir.write("D/host/house_walls.json", "{\"nativex\":\"40\"}");
        dir.write("writes-fail", "");
        dir.write("s.txt", "wait 60\nfocus lost\nwait 5\nfocus gained\nwait 30\nquit\n");
        const std::string failing = "LD_PRELOAD=" + BuildPaths::binaryDir() + "/libfail_writes.so ZEMBLE_FAIL_WRITES_BELOW=" +
                                    docs + "/" + c.failing + " ZEMBLE_FAIL_WRITES_WHEN=" + trigger + " " + kPreloadAsan;
        const std::string args = "--headless --fixed-step 20 --documents " + docs + " --script " + dir.file("s.txt");

        ProgramRun run = runProgram(dir, args + " --trace " + dir.file("t1.txt"), failing);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(occurrences(TempDir::read(dir.file("t1.txt")), "ad reward nativex 40"), 1u) << "paid in memory";
        EXPECT_EQ(TempDir::read(walls), "{\"nativex\":\"40\"}") << "cleared before its credit was stored";
        EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "initgame_params_mana"), c.manaAfter);

        for (const char* trace : {"t2.txt", "t3.txt"}) {
            ProgramRun again = runProgram(dir, args + " --trace " + dir.file(trace));
            ASSERT_EQ(again.code, 0) << again.err;
            const size_t paid = occurrences(TempDir::read(dir.file(trace)), "ad reward nativex");
            EXPECT_EQ(paid, std::string(trace) == "t2.txt" ? c.paidAgain : 0u) << trace;
            EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "initgame_params_mana"), "540") << trace;
            EXPECT_EQ(TempDir::read(walls), "{ \"nativex\" : \"0\", \"nativex_redeemed\" : \"40\" }") << trace;
        }
    }
}
