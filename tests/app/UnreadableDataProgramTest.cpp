// The game's data files of the bundle read while the process is short of
// descriptors or memory (a preload fails the opens of one file): a read that
// fails for such a cause is tried again, and a file that still cannot be read
// while the game starts ends it before anything is built from it, writing
// nothing. No package is ever taken for an empty one.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

const std::string kElementList = kBundle + "/data/main_game_1/elements.xml";

std::string dataArgs(const std::string& documents, const std::string& script, const std::string& trace)
{
    return "--headless --fixed-step 20 --documents " + documents + " --trace " + trace + " --script " + script;
}

// The preload that fails the first `times` opens of `file` with `error`.
std::string failingOpens(const std::string& file, int times, const std::string& error)
{
    return "LD_PRELOAD=" + BuildPaths::binaryDir() + "/libfail_reads.so ZEMBLE_FAIL_READS_FILE=" + file +
           " ZEMBLE_FAIL_READS_TIMES=" + std::to_string(times) + " ZEMBLE_FAIL_READS_ERROR=" + error + " " +
           kPreloadAsan + " ";
}

// Plays Steam and Lava into the documents folder `played`, with a purchase of
// mana from the test store (it answers every payment at once), which brings
// achievements.
void playTwoDiscoveries(const TempDir& dir, const std::string& played)
{
    quietBonuses(played);
    dir.write("played/host/test_store.txt", "* approve\n");
    dir.write("play.txt", "wait 12\nreact main_game_1 Water Fire\nreact main_game_1 Fire Earth\n"
                          "cmd - buy_energy inapp5\nwait 60\nquit\n");
    const ProgramRun run = runProgram(dir, dataArgs(played, dir.file("play.txt"), dir.file("t0.txt")),
                                      "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL= ");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(TempDir::read(played + "/main_game_1_save.xml").find("\"Lava\""), std::string::npos);
    ASSERT_NE(TempDir::read(played + "/achievements_save.xml").find("done=\"1\""), std::string::npos);
}

// The regular files below a folder, by path below it, with their bytes.
std::map<std::string, std::string> filesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = TempDir::read(entry.path().string());
    return files;
}

// The log lines that name the file.
size_t linesNaming(const std::string& log, const std::string& name)
{
    size_t found = 0;
    for (const std::string& line : lines(log))
        if (line.find(name) != std::string::npos)
            ++found;
    return found;
}

// Every discovery of the played folder (and Sea, when made) is in the main
// package's save and the registry; the package is not finished.
void expectDiscoveries(const std::string& documents, bool sea)
{
    const std::string save = TempDir::read(documents + "/main_game_1_save.xml");
    const std::string registry = TempDir::read(documents + "/opened_elements_save.xml");
    for (const char* element : {"\"Steam\"", "\"Lava\"", "\"Sea\""}) {
        if (!sea && std::string(element) == "\"Sea\"")
            continue;
        EXPECT_NE(save.find(element), std::string::npos) << element << "\n" << save;
        EXPECT_NE(registry.find(element), std::string::npos) << element << "\n" << registry;
    }
    EXPECT_EQ(save.find("completed=\"1\""), std::string::npos) << save;
    EXPECT_EQ(save.find("<ElementList />"), std::string::npos) << save;
}

} // namespace

// The main package's element list cannot be opened once, for want of memory
// or of descriptors: it is read at the next try, the start goes on with every
// discovery and one line says so; the next start finds them all.
TEST(UnreadableDataProgram, AnElementListThatCannotBeOpenedOnceKeepsEveryDiscovery)
{
    const struct {
        const char* error;
        const char* why;
    } rows[] = {{"ENOMEM", "Cannot allocate memory"}, {"EMFILE", "Too many open files"}};
    TempDir dir;
    const std::string played = dir.file("played");
    ASSERT_NO_FATAL_FAILURE(playTwoDiscoveries(dir, played));
    dir.write("once.txt", "wait 10\nreact main_game_1 Water Water\nwait 10\nquit\n");
    dir.write("again.txt", "wait 10\nquit\n");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        const std::string docs = dir.file(std::string("D") + row.error);
        std::filesystem::copy(played, docs, std::filesystem::copy_options::recursive);
        ProgramRun run = runProgram(dir, dataArgs(docs, dir.file("once.txt"), dir.file("t1.txt")),
                                    failingOpens(kElementList, 1, row.error));
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(traceLine(TempDir::read(dir.file("t1.txt")), "react main_game_1 Water Water made Sea"),
                  std::string::npos)
            << "the package plays";
        const std::string log = run.out + run.err;
        EXPECT_EQ(linesNaming(log, "main_game_1/elements.xml"), 1u) << log;
        EXPECT_NE(log.find("main_game_1/elements.xml could not be read at first (" + std::string(row.why) +
                           "); read at try 2\n"),
                  std::string::npos)
            << log;
        expectDiscoveries(docs, true);

        run = runProgram(dir, dataArgs(docs, dir.file("again.txt"), dir.file("t2.txt")));
        ASSERT_EQ(run.code, 0) << run.err;
        expectDiscoveries(docs, true);
    }
}

// A data file of the bundle that still cannot be read after the tries while
// the game starts (a package's element list, the game file, the achievements'
// definitions): the program ends at once with one line and its own exit
// status, and nothing is built or written from the file: the packages, the
// registry and the achievements are as they were (files written at the start
// before the read, the settings' count of sessions, stay as written); the
// next start has every discovery.
TEST(UnreadableDataProgram, ADataFileThatCannotBeReadAtStartEndsTheProgramWritingNothing)
{
    TempDir dir;
    const std::string played = dir.file("played");
    ASSERT_NO_FATAL_FAILURE(playTwoDiscoveries(dir, played));
    dir.write("look.txt", "wait 10\nreact main_game_1 Water Water\nwait 10\nquit\n");
    dir.write("again.txt", "wait 10\nquit\n");
    const struct {
        const char* file;
        bool packages; // read before any package is built
    } rows[] = {{"data/main_game_1/elements.xml", true}, {"data/zemble_orin.xml", true},
                {"data/achievements.xml", false}};
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string docs = dir.file("D" + std::to_string(round++));
        std::filesystem::copy(played, docs, std::filesystem::copy_options::recursive);
        const std::map<std::string, std::string> before = filesBelow(docs);
        ProgramRun run = runProgram(dir, dataArgs(docs, dir.file("look.txt"), dir.file("t1.txt")),
                                    failingOpens(kBundle + "/" + row.file, 1000, "EMFILE"));
        EXPECT_EQ(run.code, 75) << run.err.substr(0, 4000);
        const std::string log = run.out + run.err;
        EXPECT_EQ(linesNaming(log, row.file), 1u) << log;
        EXPECT_NE(log.find(std::string(row.file) + " cannot be read now: Too many open files (4 tries); the game "
                                                   "ends without writing anything (start it again)\n"),
                  std::string::npos)
            << log;
        const std::map<std::string, std::string> after = filesBelow(docs);
        for (const auto& [name, bytes] : before) {
            const bool kept = name == "achievements_save.xml" ||
                              (row.packages && name != "config.txt" && name != "config_bk.txt");
            if (kept) {
                EXPECT_TRUE(after.count(name) != 0 && after.at(name) == bytes) << name << " as it was";
            }
        }
        for (const auto& entry : after)
            EXPECT_NE(before.count(entry.first), 0u) << entry.first << " is new";
        EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "auto_offers_enabled"), "0");

        run = runProgram(dir, dataArgs(docs, dir.file("again.txt"), dir.file("t2.txt")));
        ASSERT_EQ(run.code, 0) << run.err;
        expectDiscoveries(docs, false);
    }
}
