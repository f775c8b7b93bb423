// The game over a documents folder that turns hostile: a FIFO, a link to an
// endless device, a folder or an oversized file in the place of a save, a save
// that cannot be read, and the whole folder deleted while the game plays. The
// game reaches its first screen, refuses each such file with one log line
// (kept aside as it is), keeps the other files' state, and after a deletion
// writes every store's state again.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The test store answers every payment at once.
const std::string kHostileStore = "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL= ";

size_t hostileCount(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

void hostileWrite(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool hostilePresent(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Runs the program to its end, at most `seconds`; -1 (and killed) when it did
// not end by then (a start that waits on a FIFO for ever).
int hostileRun(const TempDir& dir, const std::string& args, const std::string& env, int seconds)
{
    const pid_t child = startProgram(dir, args, env);
    if (child <= 0)
        return -1;
    int status = 0;
    const bool ended = waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, seconds);
    if (!ended) {
        killProgram(child);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string hostileArgs(const std::string& documents, const std::string& script, const std::string& trace)
{
    return "--headless --fixed-step 20 --documents " + documents + " --trace " + trace + " --script " + script;
}

// What stands in the place of a file, and the reason its refusal gives.
struct Hostile {
    const char* kind;
    const char* why;
};

const Hostile kHostile[] = {
    {"fifo", "a FIFO, not a regular file"},
    {"zero", "a device, not a regular file"},
    {"folder", "a folder, not a regular file"},
    {"large", "larger than "},
};

// Puts the hostile item of `kind` at `path`; `bound` is the reader's limit.
void hostileItem(const std::string& kind, const std::string& path, uint64_t bound)
{
    std::filesystem::remove_all(path);
    if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    } else if (kind == "zero") {
        ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0) << path;
    } else if (kind == "folder") {
        std::filesystem::create_directories(path + "/inner");
        hostileWrite(path + "/inner/file", "x");
    } else {
        hostileWrite(path, "");
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(bound + 1)), 0) << path;
    }
}

// Plays into the documents folder `played`: two discoveries (Steam, Lava,
// achievements done) and a purchase of 10,000 mana from the test store.
void hostilePlay(const TempDir& dir, const std::string& played)
{
    quietBonuses(played);
    dir.write("played/host/test_store.txt", "* approve\n");
    dir.write("play.txt", "wait 12\n"
                          "react main_game_1 Water Fire\n"
                          "react main_game_1 Fire Earth\n"
                          "cmd - buy_energy inapp5\n"
                          "wait 60\n"
                          "quit\n");
    ProgramRun run = runProgram(dir, hostileArgs(played, dir.file("play.txt"), dir.file("t0.txt")),
                                kHostileStore);
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(TempDir::read(played + "/purchases.xml").find("mana10000"), std::string::npos);
    ASSERT_NE(TempDir::read(played + "/host/test_store.xml").find("zo_free_universal_mana10000"), std::string::npos);
    ASSERT_GT(hostileCount(TempDir::read(played + "/achievements_save.xml"), "done=\"1\""), 0u);
}

// A stand-in for the browser (the desktop tool that "device open" starts, while
// the script waits for it) that runs the shell's `commands`; the environment
// that puts it first on the path.
std::string hostileTool(const TempDir& dir, const std::string& commands)
{
    dir.write("bin/xdg-open", "#!/bin/sh\n" + commands + "\n");
    EXPECT_EQ(::chmod(dir.file("bin/xdg-open").c_str(), 0700), 0);
    const char* path = std::getenv("PATH");
    return "PATH=" + dir.file("bin") + ":" + (path != nullptr ? path : "") + " ";
}

// The stand-in that removes the folder.
std::string hostileRemover(const TempDir& dir, const std::string& folder)
{
    return hostileTool(dir, "for i in 1 2 3 4 5; do rm -rf \"$REMOVE_FOLDER\" && exit 0; done") +
           "REMOVE_FOLDER=" + folder + " ";
}

// Starts the game over `docs`; at its main menu the desktop tool it starts
// runs `swap` (D names the folder), then the script goes on with `after` and
// the game is killed once the script is past it (a kill writes nothing, as a
// quit would). Whether it got there; `log` is the game's.
bool hostileSwapAndKill(const TempDir& dir, const std::string& docs, const std::string& swap,
                        const std::string& after, const std::string& env, std::string& log)
{
    const std::string mark = dir.file("mark.txt");
    std::filesystem::remove(mark);
    dir.write("swap.txt", "wait 100\ndevice open https://a.example/\nwait until tools\n" + after + "dump " + mark +
                              "\nwait 100000\n");
    const pid_t program = startProgram(dir, hostileArgs(docs, dir.file("swap.txt"), dir.file("k.txt")),
                                       env + hostileTool(dir, swap) + "D=" + docs + " ");
    const bool marked = program > 0 && waitFor([&] { return hostilePresent(mark); }, 180);
    killProgram(program);
    log = TempDir::read(dir.file("stderr.txt"));
    return marked;
}

// The regular files below a folder, by path, with their bytes.
std::map<std::string, std::string> hostileFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = TempDir::read(entry.path().string());
    return files;
}

// The lines of a log that name the path (not a longer name it begins).
size_t hostileLines(const std::string& log, const std::string& path)
{
    size_t lines = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        for (size_t at = log.find(path, start); at != std::string::npos && at < end; at = log.find(path, at + 1)) {
            const char next = at + path.size() < log.size() ? log[at + path.size()] : '\n';
            if (!std::isalnum(static_cast<unsigned char>(next)) && next != '.' && next != '_' && next != '/') {
                ++lines;
                break;
            }
        }
        start = end + 1;
    }
    return lines;
}

} // namespace

// Four starts over copies of one played folder; in each, the settings, a
// package save, the purchases and the test store's ledger are hostile, each
// kind once per file across the starts.
TEST(HostileDocumentsProgram, AFileThatIsNoRegularFileIsRefusedAndTheGamePlays)
{
    TempDir dir;
    const std::string played = dir.file("played");
    ASSERT_NO_FATAL_FAILURE(hostilePlay(dir, played));
    const size_t achieved = hostileCount(TempDir::read(played + "/achievements_save.xml"), "done=\"1\"");

    struct Target {
        const char* file;
        uint64_t bound;
    };
    const Target targets[] = {{"config.txt", 64ull << 20},
                              {"main_game_1_save.xml", 64ull << 20},
                              {"purchases.xml", 64ull << 20},
                              {"host/test_store.xml", 1ull << 20}};
    dir.write("look.txt", "wait 10\nquit\n");
    for (int round = 0; round < 4; ++round) {
        const std::string docs = dir.file("D" + std::to_string(round));
        std::filesystem::copy(played, docs, std::filesystem::copy_options::recursive);
        for (int i = 0; i < 4; ++i)
            hostileItem(kHostile[(round + i) % 4].kind, docs + "/" + targets[i].file, targets[i].bound);
        const std::string trace = dir.file("t" + std::to_string(round + 1) + ".txt");
        const int code = hostileRun(dir, hostileArgs(docs, dir.file("look.txt"), trace), kHostileStore, 120);
        const std::string log = TempDir::read(dir.file("stderr.txt"));
        ASSERT_EQ(code, 0) << "round " << round << "\n" << log.substr(0, 4000);
        EXPECT_NE(traceLine(TempDir::read(trace), "layout MainMenu"), std::string::npos) << "the first screen";
        for (int i = 0; i < 4; ++i) {
            const Hostile& hostile = kHostile[(round + i) % 4];
            const std::string path = docs + "/" + targets[i].file;
            SCOPED_TRACE(std::string(targets[i].file) + " " + hostile.kind);
            EXPECT_EQ(hostileCount(log, "File " + path + " refused: " + hostile.why), 1u) << log;
            EXPECT_EQ(hostileCount(log, path), 1u) << "one line" << log;
            EXPECT_TRUE(hostilePresent(path + ".unreadable")) << "kept aside";
        }
        // The other files keep their state; the settings are their backup's.
        EXPECT_NE(TempDir::read(docs + "/opened_elements_save.xml").find("\"Lava\""), std::string::npos);
        EXPECT_EQ(hostileCount(TempDir::read(docs + "/achievements_save.xml"), "done=\"1\""), achieved);
        EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "auto_offers_enabled"), "0");
        // A package starts again: its save is the package's fresh one.
        EXPECT_EQ(TempDir::read(docs + "/main_game_1_save.xml").find("\"Lava\""), std::string::npos);
    }
}

// Two starts over copies of one played folder; in each, the settings, a
// package save, the purchases, the achievements and the test store's ledger
// cannot be read: mode 000 under a user without rights to them (as one run
// under another user can leave them; the preload stands in for the rights,
// which root does not lack), failing with "permission denied" in the first
// start and with an I/O error in the second, or a symbolic link loop in their
// place. Each is kept as it is, with one log line, and the game plays on
// without it.
TEST(HostileDocumentsProgram, AFileThatCannotBeReadIsKeptAsItIsAndTheGamePlays)
{
    TempDir dir;
    const std::string played = dir.file("played");
    ASSERT_NO_FATAL_FAILURE(hostilePlay(dir, played));

    const char* targets[] = {"config.txt", "main_game_1_save.xml", "purchases.xml", "achievements_save.xml",
                             "host/test_store.xml"};
    struct Round {
        const char* error;
        const char* why;
        int firstLoop; // the targets from here to the next ones in turn are loops
    };
    const Round rounds[] = {{"EACCES", "Permission denied", 3}, {"EIO", "Input/output error", 0}};
    const std::string loopWhy = "Too many levels of symbolic links";
    dir.write("look.txt", "wait 10\nreact main_game_1 Water Water\nwait 10\nquit\n");
    for (int round = 0; round < 2; ++round) {
        const std::string docs = dir.file("U" + std::to_string(round));
        std::filesystem::copy(played, docs, std::filesystem::copy_options::recursive);
        std::vector<std::string> bytes;
        auto isLoop = [&](int i) { return (i - rounds[round].firstLoop + 5) % 5 < 2; };
        for (int i = 0; i < 5; ++i) {
            const std::string path = docs + "/" + targets[i];
            bytes.push_back(TempDir::read(path));
            ASSERT_FALSE(bytes.back().empty()) << path;
            if (isLoop(i)) {
                std::filesystem::remove(path);
                const std::string name = std::filesystem::path(path).filename().string();
                ASSERT_EQ(::symlink(name.c_str(), path.c_str()), 0) << path;
            } else {
                ASSERT_EQ(::chmod(path.c_str(), 0), 0) << path;
            }
        }
        const std::string trace = dir.file("u" + std::to_string(round) + ".txt");
        const std::string env = "LD_PRELOAD=" + BuildPaths::binaryDir() + "/libfail_reads.so ZEMBLE_FAIL_READS_BELOW=" +
                                docs + " ZEMBLE_FAIL_READS_ERROR=" + rounds[round].error + " " + kPreloadAsan + " " +
                                kHostileStore;
        const int code = hostileRun(dir, hostileArgs(docs, dir.file("look.txt"), trace), env, 120);
        const std::string log = TempDir::read(dir.file("stderr.txt"));
        ASSERT_EQ(code, 0) << "round " << round << "\n" << log.substr(0, 4000);
        EXPECT_EQ(missingInOrder(TempDir::read(trace), {"layout MainMenu", "react main_game_1 Water Water made Sea"}),
                  "")
            << "the game plays";
        for (int i = 0; i < 5; ++i) {
            const std::string path = docs + "/" + targets[i];
            const std::string name = std::filesystem::path(path).filename().string();
            const std::string why = isLoop(i) ? loopWhy : rounds[round].why;
            SCOPED_TRACE(std::string(targets[i]) + " " + why);
            EXPECT_EQ(hostileCount(log, "File " + path + " cannot be read: " + why + "; kept as " + name +
                                            ".unreadable\n"),
                      1u)
                << log;
            EXPECT_EQ(hostileCount(log, path), 1u) << "one line" << log;
            struct stat aside;
            ASSERT_EQ(::lstat((path + ".unreadable").c_str(), &aside), 0) << "kept aside";
            if (isLoop(i)) {
                EXPECT_TRUE(S_ISLNK(aside.st_mode));
            } else {
                EXPECT_EQ(aside.st_mode & 07777, 0u);
                EXPECT_TRUE(TempDir::read(path + ".unreadable") == bytes[i]) << "its bytes as they were";
            }
        }
        // The other files keep their state; the settings are their backup's.
        EXPECT_NE(TempDir::read(docs + "/opened_elements_save.xml").find("\"Lava\""), std::string::npos);
        EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "auto_offers_enabled"), "0");
    }
}

// A launch payload file that is no regular file within a payload's bound is
// refused at once, as a usage error, instead of read without end.
TEST(HostileDocumentsProgram, ALaunchPushFileThatIsNoRegularFileIsRefused)
{
    TempDir dir;
    for (const char* kind : {"fifo", "zero", "large"}) {
        SCOPED_TRACE(kind);
        const std::string push = dir.file(std::string("push-") + kind);
        hostileItem(kind, push, 4096);
        const int code =
            hostileRun(dir, "--headless --frames 5 --documents " + dir.file("D") + " --launch-push " + push, "", 60);
        EXPECT_EQ(code, 2);
        EXPECT_NE(TempDir::read(dir.file("stderr.txt")).find("--launch-push needs a regular file of at most 4 KiB"),
                  std::string::npos)
            << TempDir::read(dir.file("stderr.txt"));
    }
}

// The documents folder, or only its folder host/, deleted while the game plays
// (by a desktop tool the game started, while the script waits for it): the
// next write that has to make a folder again makes every store write its whole
// state, so that a restart finds the achievements, the missions, the daily
// bonus plan, the purchases, the store's ledger and the game network's record.
// So it is when the folder of a played game goes before the session's first
// reaction, while its missions and its daily plan have not been written yet.
TEST(HostileDocumentsProgram, ADocumentsFolderDeletedWhilePlayingIsWrittenAgainWhole)
{
    const std::string reactions = "react main_game_1 Water Fire\n"
                                  "react main_game_1 Fire Earth\n"
                                  "react main_game_1 Air Fire\n";
    const std::string purchase = "cmd - buy_energy inapp5\nwait 60\n";
    const std::string removal = "device open https://a.example/\nwait until tools\n";
    const std::string missions = "<Planet>\n\t<Mission reactionCount=\"9\" missionCreatedNumber=\"9\" enabled=\"1\" "
                                 "missionCount=\"1\">\n\t\t<Mission id=\"Sand\" complete=\"0\" reaction_number=\"8\">\n"
                                 "\t\t\t<LastShowTime>0</LastShowTime>\n\t\t\t<EndTime>0</EndTime>\n\t\t</Mission>\n"
                                 "\t</Mission>\n</Planet>\n";
    const std::string plan = "<DailyBonusPlan>\n\t<Bonus id=\"db_day_1\" />\n\t<Bonus id=\"db_day_2\" />\n</DailyBonusPlan>\n";
    const struct {
        const char* removed;
        std::string play;
        bool played; // the missions and the daily plan of an earlier session
    } rows[] = {
        {"", reactions + purchase + removal + "react main_game_1 Water Water\n", false},
        {"/host", reactions + purchase + removal + "react main_game_1 Water Water\nreact main_game_1 Fire Fire\n",
         false},
        {"", purchase + removal + reactions + "react main_game_1 Water Water\n", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("removed D") + row.removed + "; " + row.play);
        TempDir dir;
        const std::string docs = dir.file("D");
        quietBonuses(docs);
        dir.write("D/host/test_store.txt", "* approve\n");
        if (row.played) {
            dir.write("D/mission_save.xml", missions);
            dir.write("D/daily_bonus_plan.xml", plan);
        }
        dir.write("play.txt", "wait 12\n" + row.play + "wait 10\nquit\n");
        const std::string env = kHostileStore + hostileRemover(dir, docs + row.removed);
        ProgramRun run = runProgram(dir, hostileArgs(docs, dir.file("play.txt"), dir.file("t.txt")), env);
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_NE(traceLine(TempDir::read(dir.file("t.txt")), "device open https://a.example/"), std::string::npos);
        EXPECT_EQ(::access((docs + row.removed).c_str(), F_OK), 0) << "made again";

        dir.write("again.txt", "wait 10\nquit\n");
        run = runProgram(dir, hostileArgs(docs, dir.file("again.txt"), dir.file("t2.txt")), kHostileStore);
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string achievements = TempDir::read(docs + "/achievements_save.xml");
        EXPECT_NE(achievements.find("done=\"1\""), std::string::npos) << achievements;
        EXPECT_FALSE(TempDir::read(docs + "/mission_save.xml").empty());
        if (row.played) {
            EXPECT_NE(TempDir::read(docs + "/mission_save.xml").find("<Mission id=\"Sand\""), std::string::npos)
                << TempDir::read(docs + "/mission_save.xml");
            EXPECT_EQ(TempDir::read(docs + "/daily_bonus_plan.xml"), plan);
        }
        EXPECT_NE(TempDir::read(docs + "/purchases.xml").find("mana10000"), std::string::npos);
        EXPECT_NE(TempDir::read(docs + "/host/test_store.xml").find("zo_free_universal_mana10000"),
                  std::string::npos);
        EXPECT_FALSE(TempDir::read(docs + "/host/game_network.json").empty());
        for (const char* element : {"\"Steam\"", "\"Lava\"", "\"Sea\""})
            EXPECT_NE(TempDir::read(docs + "/opened_elements_save.xml").find(element), std::string::npos) << element;
        EXPECT_EQ(TempDir::read(dir.file("t2.txt")).find("event_inapp_given"), std::string::npos) << "delivered once";
    }
}


// The documents folder deleted while the main menu shows, at a start after a
// session that made Steam and Lava and those that showed every entry of the
// notification log since, so that nothing writes before "Play": "Play" loads
// the package again, finds no save, and goes on from what it holds, so that
// after a restart every discovery is in its package's save.
TEST(HostileDocumentsProgram, ADocumentsFolderDeletedAtTheMainMenuKeepsEveryDiscoveryOfThePackage)
{
    TempDir dir;
    const std::string docs = dir.file("played");
    ASSERT_NO_FATAL_FAILURE(hostilePlay(dir, docs));
    // The achievements' entries show over two starts.
    dir.write("settle.txt", "wait 400\nquit\n");
    ProgramRun run;
    for (int start = 0; start < 2; ++start) {
        run = runProgram(dir, hostileArgs(docs, dir.file("settle.txt"), dir.file("t0.txt")), kHostileStore);
        ASSERT_EQ(run.code, 0) << run.err;
    }
    dir.write("menu.txt", "wait 12\ndevice open https://a.example/\nwait until tools\nwait 300\n"
                          "cmd - main_menu_play\nwait 60\nquit\n");
    run = runProgram(dir, hostileArgs(docs, dir.file("menu.txt"), dir.file("t1.txt")),
                     kHostileStore + hostileRemover(dir, docs));
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(traceLine(TempDir::read(dir.file("t1.txt")), "device open https://a.example/"), std::string::npos);
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("main_game_1_save.xml is gone; the package goes on from memory"), std::string::npos)
        << "nothing wrote the folder again before the package was loaded\n" << log;

    dir.write("again.txt", "wait 10\nquit\n");
    run = runProgram(dir, hostileArgs(docs, dir.file("again.txt"), dir.file("t2.txt")), kHostileStore);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string save = TempDir::read(docs + "/main_game_1_save.xml");
    for (const char* element : {"\"Steam\"", "\"Lava\""}) {
        EXPECT_NE(save.find(element), std::string::npos) << element << "\n" << save;
        EXPECT_NE(TempDir::read(docs + "/opened_elements_save.xml").find(element), std::string::npos) << element;
    }
}

// The documents folder moved away, and another folder made in its place by
// another program (the desktop tool the game starts, while the script waits
// for it): one holding only an empty host/ (as a restore or a sync tool may
// leave it) while a settled main menu shows, or an empty one before a
// reaction. The next walk of the stores sees that the folder is no longer the
// one written to, says so once, and every store writes its whole state into
// it at once: the game killed a few seconds later (nothing is written at a
// quit), a restart finds every discovery, achievement and purchase record, and
// every file the old folder held.
TEST(HostileDocumentsProgram, ADocumentsFolderReplacedByAnotherIsWrittenWholeAtOnce)
{
    TempDir dir;
    const std::string played = dir.file("played");
    ASSERT_NO_FATAL_FAILURE(hostilePlay(dir, played));
    const size_t achieved = hostileCount(TempDir::read(played + "/achievements_save.xml"), "done=\"1\"");
    const struct {
        const char* made; // what the tool leaves at the folder's path
        const char* after; // what the script does then
        std::vector<std::string> elements;
    } rows[] = {
        {"mkdir -p \"$D/host\"", "wait 150\n", {"\"Steam\"", "\"Lava\""}},
        {"mkdir \"$D\"", "react main_game_1 Water Water\nwait 150\n", {"\"Steam\"", "\"Lava\"", "\"Sea\""}},
    };
    dir.write("again.txt", "wait 10\nquit\n");
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].made);
        const std::string docs = dir.file("R" + std::to_string(i));
        std::filesystem::copy(played, docs, std::filesystem::copy_options::recursive);
        std::string log;
        ASSERT_TRUE(hostileSwapAndKill(dir, docs, std::string("mv \"$D\" \"$D.gone\" && ") + rows[i].made,
                                       rows[i].after, kHostileStore, log))
            << log.substr(0, 4000);
        EXPECT_EQ(hostileCount(log, "The documents folder " + docs + " is another folder now"), 1u) << log;
        // But the settings' backup, which their next write makes, and the test
        // store's outcomes, which are the test's.
        for (const auto& file : hostileFiles(docs + ".gone")) {
            const std::string name = file.first.substr(docs.size() + 5);
            if (name != "/config_bk.txt" && name != "/host/test_store.txt") {
                EXPECT_TRUE(hostilePresent(docs + name)) << name << " written again";
            }
        }

        const ProgramRun run = runProgram(dir, hostileArgs(docs, dir.file("again.txt"), dir.file("a.txt")),
                                          kHostileStore);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err.find("is another folder now"), std::string::npos) << "a run that keeps its folder";
        for (const std::string& element : rows[i].elements) {
            EXPECT_NE(TempDir::read(docs + "/main_game_1_save.xml").find(element), std::string::npos) << element;
            EXPECT_NE(TempDir::read(docs + "/opened_elements_save.xml").find(element), std::string::npos) << element;
        }
        EXPECT_EQ(hostileCount(TempDir::read(docs + "/achievements_save.xml"), "done=\"1\""), achieved);
        EXPECT_NE(TempDir::read(docs + "/purchases.xml").find("mana10000"), std::string::npos);
        EXPECT_NE(TempDir::read(docs + "/host/test_store.xml").find("zo_free_universal_mana10000"),
                  std::string::npos);
        EXPECT_EQ(TempDir::read(dir.file("a.txt")).find("event_inapp_given"), std::string::npos) << "delivered once";
    }
}

// The same with a file held (its read failed for a cause of the process, as
// the preload makes the open of the achievements fail with "Too many open
// files"), and the folder replaced by a copy of it, as a restore tool brings
// it back: every store writes its state into the new folder but the held one,
// whose file stays as it is.
TEST(HostileDocumentsProgram, AHeldFileIsNotWrittenIntoAReplacedDocumentsFolder)
{
    TempDir dir;
    const std::string docs = dir.file("played");
    ASSERT_NO_FATAL_FAILURE(hostilePlay(dir, docs));
    const std::string held = docs + "/achievements_save.xml";
    const std::string bytes = TempDir::read(held);
    ASSERT_EQ(::chmod(held.c_str(), 0), 0);
    struct stat copied;
    ASSERT_EQ(::stat((docs + "/purchases.xml").c_str(), &copied), 0);
    const std::string env = "LD_PRELOAD=" + BuildPaths::binaryDir() + "/libfail_reads.so ZEMBLE_FAIL_READS_BELOW=" +
                            docs + " ZEMBLE_FAIL_READS_ERROR=EMFILE " + kPreloadAsan + " " + kHostileStore;
    std::string log;
    ASSERT_TRUE(
        hostileSwapAndKill(dir, docs, "mv \"$D\" \"$D.gone\" && cp -a \"$D.gone\" \"$D\"", "wait 50\n", env, log))
        << log.substr(0, 4000);
    EXPECT_EQ(hostileCount(log, "File " + held + " cannot be read now: Too many open files"), 1u) << log;
    EXPECT_EQ(hostileCount(log, "The documents folder " + docs + " is another folder now"), 1u) << log;
    struct stat info;
    ASSERT_EQ(::stat(held.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0u) << "untouched";
    EXPECT_TRUE(TempDir::read(held) == bytes) << "its bytes as they were";
    ASSERT_EQ(::stat((docs + "/purchases.xml").c_str(), &info), 0);
    // The copy keeps the time of the file it copies; a write gives its own.
    EXPECT_TRUE(info.st_mtim.tv_sec != copied.st_mtim.tv_sec || info.st_mtim.tv_nsec != copied.st_mtim.tv_nsec)
        << "the purchases written into the new folder";
}

// A start whose reads of the documents files all fail for a cause of the
// process (out of descriptors, or of memory, as the preload makes every open of
// them fail): the game plays on without them, and no file is moved aside or
// written over, each saying so in one line; the next start reads them all.
TEST(HostileDocumentsProgram, ReadsThatFailForACauseOfTheProcessLeaveEveryFileAsItIs)
{
    TempDir dir;
    const std::string played = dir.file("played");
    ASSERT_NO_FATAL_FAILURE(hostilePlay(dir, played));
    const struct {
        const char* error;
        const char* why;
    } rows[] = {{"EMFILE", "Too many open files"}, {"ENOMEM", "Cannot allocate memory"}};
    dir.write("starved.txt", "wait 10\nreact main_game_1 Water Water\ncmd - buy_energy inapp5\nwait 60\nquit\n");
    dir.write("again.txt", "wait 10\nquit\n");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        const std::string docs = dir.file(std::string("S") + row.error);
        std::filesystem::copy(played, docs, std::filesystem::copy_options::recursive);
        const std::map<std::string, std::string> files = hostileFiles(docs);
        for (const auto& file : files)
            ASSERT_EQ(::chmod(file.first.c_str(), 0), 0) << file.first;
        const std::string trace = dir.file(std::string("s") + row.error + ".txt");
        const std::string env = "LD_PRELOAD=" + BuildPaths::binaryDir() + "/libfail_reads.so ZEMBLE_FAIL_READS_BELOW=" +
                                docs + " ZEMBLE_FAIL_READS_ERROR=" + row.error + " " + kPreloadAsan + " " +
                                kHostileStore;
        const int code = hostileRun(dir, hostileArgs(docs, dir.file("starved.txt"), trace), env, 120);
        const std::string log = TempDir::read(dir.file("stderr.txt"));
        ASSERT_EQ(code, 0) << log.substr(0, 4000);
        EXPECT_NE(traceLine(TempDir::read(trace), "react main_game_1 Water Water made Sea"), std::string::npos)
            << "the game plays";
        for (const auto& file : files) {
            SCOPED_TRACE(file.first);
            struct stat info;
            ASSERT_EQ(::stat(file.first.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0u) << "untouched";
            EXPECT_TRUE(TempDir::read(file.first) == file.second) << "its bytes as they were";
            EXPECT_LE(hostileLines(log, file.first), 1u) << log;
        }
        for (const char* name : {"config.txt", "main_game_1_save.xml", "purchases.xml", "achievements_save.xml",
                                 "opened_elements_save.xml", "host/test_store.xml"})
            EXPECT_EQ(hostileCount(log, "File " + docs + "/" + name + " cannot be read now: " + row.why +
                                            "; left as it is and not written this run\n"),
                      1u)
                << name << "\n" << log;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(docs))
            EXPECT_EQ(entry.path().string().find(".unreadable"), std::string::npos) << entry.path();

        for (const auto& file : files)
            ASSERT_EQ(::chmod(file.first.c_str(), 0600), 0) << file.first;
        const ProgramRun run =
            runProgram(dir, hostileArgs(docs, dir.file("again.txt"), dir.file("again-trace.txt")), kHostileStore);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(TempDir::read(docs + "/main_game_1_save.xml").find("\"Lava\""), std::string::npos);
        EXPECT_NE(TempDir::read(docs + "/purchases.xml").find("mana10000"), std::string::npos);
        EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "auto_offers_enabled"), "0");
    }
}

// A save refused in two starts, and the settings with a folder in the place
// of their first kept name: each copy is kept under a name of its own, the
// folder with its content, and none is lost.
TEST(HostileDocumentsProgram, AFileRefusedTwiceKeepsBothCopies)
{
    TempDir dir;
    const std::string docs = dir.file("played");
    ASSERT_NO_FATAL_FAILURE(hostilePlay(dir, docs));
    dir.write("played/config.txt.unreadable/inner/kept", "a folder's content");
    const std::string env = "LD_PRELOAD=" + BuildPaths::binaryDir() + "/libfail_reads.so ZEMBLE_FAIL_READS_BELOW=" +
                            docs + " " + kPreloadAsan + " " + kHostileStore;
    dir.write("look.txt", "wait 10\nquit\n");
    std::vector<std::string> saves, configs;
    const char* keptSave[] = {"/main_game_1_save.xml.unreadable", "/main_game_1_save.xml.unreadable.2"};
    const char* keptConfig[] = {"/config.txt.unreadable.2", "/config.txt.unreadable.3"};
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        saves.push_back(TempDir::read(docs + "/main_game_1_save.xml"));
        configs.push_back(TempDir::read(docs + "/config.txt"));
        ASSERT_EQ(::chmod((docs + "/main_game_1_save.xml").c_str(), 0), 0);
        ASSERT_EQ(::chmod((docs + "/config.txt").c_str(), 0), 0);
        const int code =
            hostileRun(dir, hostileArgs(docs, dir.file("look.txt"), dir.file("t" + std::to_string(start) + ".txt")),
                       env, 120);
        ASSERT_EQ(code, 0) << TempDir::read(dir.file("stderr.txt")).substr(0, 4000);
        for (int i = 0; i <= start; ++i) {
            EXPECT_TRUE(TempDir::read(docs + keptSave[i]) == saves[i]) << keptSave[i];
            EXPECT_TRUE(TempDir::read(docs + keptConfig[i]) == configs[i]) << keptConfig[i];
        }
        EXPECT_EQ(TempDir::read(docs + "/config.txt.unreadable/inner/kept"), "a folder's content");
        EXPECT_FALSE(TempDir::read(docs + "/main_game_1_save.xml").empty()) << "written again";
    }
}

// A file named `host` in the documents folder, where the host's stores keep
// their files: the first store that writes there (the reminders of the first
// discovery) keeps it aside, once, and makes the folder; the test store's
// ledger of a purchase then joins it (its outcomes put there by a desktop
// tool the game starts, and read at the store's next look). After a restart
// their state is there.
TEST(HostileDocumentsProgram, AFileInThePlaceOfTheHostFolderIsKeptAside)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    quietBonuses(docs);
    dir.write("D/host", "not a folder");
    const std::string env = kHostileStore + hostileTool(dir, "printf '* approve\\n' > \"$OUTCOMES\"") +
                            "OUTCOMES=" + docs + "/host/test_store.txt ";
    dir.write("play.txt", "wait 12\nreact main_game_1 Water Fire\nreact main_game_1 Fire Earth\nwait 10\n"
                          "device open https://a.example/\nwait until tools\nwait 60\n"
                          "cmd - buy_energy inapp5\nwait 60\nquit\n");
    ProgramRun run = runProgram(dir, hostileArgs(docs, dir.file("play.txt"), dir.file("t1.txt")), env);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(hostileCount(run.err, "File " + docs + "/host refused: a file, not a folder; kept as host.unreadable\n"),
              1u)
        << run.err;
    EXPECT_EQ(hostileCount(run.err, docs + "/host"), 1u) << "one line" << run.err;
    EXPECT_EQ(TempDir::read(docs + "/host.unreadable"), "not a folder");
    EXPECT_NE(TempDir::read(docs + "/host/notifications.json").find("\"body\""), std::string::npos)
        << "the reminders";

    dir.write("again.txt", "wait 10\nquit\n");
    run = runProgram(dir, hostileArgs(docs, dir.file("again.txt"), dir.file("t2.txt")), kHostileStore);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(TempDir::read(docs + "/host/test_store.xml").find("zo_free_universal_mana10000"), std::string::npos)
        << TempDir::read(docs + "/host/test_store.xml");
    EXPECT_NE(TempDir::read(docs + "/purchases.xml").find("mana10000"), std::string::npos);
    EXPECT_EQ(TempDir::read(dir.file("t2.txt")).find("event_inapp_given"), std::string::npos) << "delivered once";
    EXPECT_FALSE(TempDir::read(docs + "/host/notifications.json").empty());
    EXPECT_EQ(TempDir::read(docs + "/host.unreadable"), "not a folder");
}
