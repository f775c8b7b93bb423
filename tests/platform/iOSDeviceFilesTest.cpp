/*
 * Exercises the device's file calls on real temporary folders: whole reads, configuration writes
 * with their backup, listing, removal and repeated reads of data files. HostFiles plans failures
 * for a chosen path, StatListener records the statistics events a troubled write sends, and the
 * capture classes collect the log lines. The fixture's device works directly on paths, while the
 * SettingsFileOnDevice tests go through Config and therefore install a process-wide Device first
 * and remove it at the end.
 */
#include "platform/ios/iOSDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Config.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/ServiceHooks.h"
#include "platform/StderrCapture.h"
#include "platform/host/HostFiles.h"
#include "platform/FolderNames.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"

namespace {

// Owned copies of an event's two texts, so they can be compared after the event itself is gone.
struct StatRecord {
    std::string sender;
    std::string data;
};

class StatListener : public EventListener {
public:
    StatListener() { subscribe(kEventCommonSendStatCstring); }
    bool onEvent(const Event& event) override
    {
        const char* sender = event.sender.text();
        const char* data = event.data.text();
        // A std::string cannot be built from a null pointer, so a missing text is recorded as
        // "(none)" and stays distinct from an empty one.
        stats.push_back({sender ? sender : "(none)", data ? data : "(none)"});
        return false;
    }
    std::vector<StatRecord> stats;
};

// Counts newline characters, so a last line without its newline is not counted; a result of 1
// means one finished line.
size_t lineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class iOSDeviceFilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // HostFiles keeps the planned failures, not the fixture, so they are dropped here even
        // when a test stops early at an ASSERT.
        HostFiles::clearFailingWrites();
        HostFiles::clearFailingReads();
    }
    // Must be declared before device, whose initializer takes this folder's path. Tests mostly
    // work in dir instead, so that nothing of the device's own folder shows up in their listings.
    TempDir documents;
    TempDir dir;
    iOSDevice device{documents.path()};
};

} // namespace

TEST_F(iOSDeviceFilesTest, ReadsWholeFilesOrNothing)
{
    // The old text is put in first to prove that a failed read empties the output instead of
    // leaving stale content behind.
    std::string out = "held text";
    EXPECT_FALSE(device.readFile(dir.file("missing.xml"), out));
    EXPECT_TRUE(out.empty());
    out = "held text";
    EXPECT_FALSE(device.readResource(dir.file("missing.xml"), out));
    EXPECT_TRUE(out.empty());

    // Zero bytes fill the gaps around the two letters, so a read that stopped at the first zero
    // would come back short. The y in the very last byte shows that the tail arrives too.
    std::string content(1024, '\0');
    content[100] = 'x';
    content[1023] = 'y';
    std::string path = dir.write("zeros.bin", content);
    ASSERT_TRUE(device.readFile(path, out));
    EXPECT_EQ(out, content);
    ASSERT_TRUE(device.readResource(path, out));
    EXPECT_EQ(out.size(), 1024u);
    EXPECT_TRUE(device.fileExists(path));
    // A folder counts as existing as well, not just a regular file.
    EXPECT_TRUE(device.fileExists(dir.path()));
    EXPECT_FALSE(device.fileExists(dir.file("missing.xml")));
}

TEST_F(iOSDeviceFilesTest, ConfigurationWriteKeepsABackupOfThePreviousContent)
{
    StatListener listener;
    std::string path = dir.file("config.txt");
    ASSERT_TRUE(device.writeFile(path, "first 1\n"));
    // The first write finds no earlier content, so there is nothing to back up yet.
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"config.txt"});

    ASSERT_TRUE(device.writeFile(path, "second 2\n"));
    EXPECT_EQ(TempDir::read(path), "second 2\n");
    EXPECT_EQ(TempDir::read(dir.file("config_bk.txt")), "first 1\n");
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"config.txt", "config_bk.txt"}));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask keeps the set-id and sticky bits in the comparison too: both the file and its
    // backup must be readable and writable by the owner and nothing more.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(stat(dir.file("config_bk.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(listener.stats.empty());
}

TEST_F(iOSDeviceFilesTest, FailedConfigurationWriteReportsTheLengthsReadBack)
{
    std::string path = dir.write("config.txt", "old content\n"); // 12 bytes
    HostFiles::failWritesTo(path);
    StatListener listener;
    StderrCapture log;
    EXPECT_FALSE(device.writeFile(path, "new content of another length\n"));
    log.finish();
    EXPECT_EQ(TempDir::read(path), "old content\n");
    ASSERT_EQ(listener.stats.size(), 1u);
    EXPECT_EQ(listener.stats[0].sender, "ios_stat_config_fail_3");
    // The data gives the length read back, then the length that was meant to be there: the old 12
    // bytes are still in place, while the new text has 30.
    EXPECT_EQ(listener.stats[0].data, "12_vs_30");
    // The backup is made before the file itself is replaced, so it exists although the write
    // failed.
    EXPECT_EQ(TempDir::read(dir.file("config_bk.txt")), "old content\n");
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"config.txt", "config_bk.txt"}));

    // A backup that cannot be written is reported with the system's text.
    HostFiles::clearFailingWrites();
    // Now only the backup fails. That does not stop the save: writeFile still returns true, and
    // the trouble shows up as an event with a different sender.
    HostFiles::failWritesTo(dir.file("config_bk.txt"));
    listener.stats.clear();
    EXPECT_TRUE(device.writeFile(path, "newer\n"));
    ASSERT_EQ(listener.stats.size(), 1u);
    EXPECT_EQ(listener.stats[0].sender, "ios_stat_config_fail_1");
    EXPECT_EQ(listener.stats[0].data, "No space left on device");
}

// A damaged settings file (overwritten, cut short, holding a zero byte) is
// kept aside, the backup is read in its place, and no write copies it over
// the backup; an emptied file reads the backup as it always did.
TEST(SettingsFileOnDevice, DamagedFileGivesWayToItsBackup)
{
    // The player's last two saves: 2,050 mana (1,000 of them bought) and the
    // sign-in, then one change more.
    const std::string backup = "initgame_params_mana 2050\ninitgame_params_mana_buy 1000\n"
                               "social_net_FaceBookUser 100200300\nsocial_net_session_number 7\n";
    // Differs from the backup in the session number only, 8 instead of 7, so a value leaking out
    // of the damaged file would show in the comparison with the backup.
    std::string last = backup;
    last.replace(last.find(" 7\n"), 3, " 8\n");
    // The fixed seed yields the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(102);
    std::string noise(last.size(), '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xff);
    std::string withZero = last;
    // Overwrites the fourth digit, so that a reader stopping at the zero would take the user to be
    // 100.
    withZero[withZero.find("100200300") + 3] = '\0';
    struct Case {
        const char* name;
        std::string damaged;
    };
    // Cutting four characters takes away "r 8" and the newline, which leaves the last line with a
    // broken key and no value.
    const Case cases[] = {
        {"random bytes of the same size", noise},
        {"the last line cut short", last.substr(0, last.size() - 4)},
        {"a zero byte in a value", withZero},
        {"emptied", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir documents;
        auto* device = new iOSDevice(documents.path());
        Device::setInstance(device);
        const std::string path = documents.write("config.txt", c.damaged);
        documents.write("config_bk.txt", backup);
        Config config;
        config.setUserFileProvider([path](Device*) { return path; });
        // The message about the damaged file is expected on standard output, unlike the device's
        // own log lines, which StderrCapture collects.
        StdoutCapture log;
        config.load();
        const std::string logged = log.finish();
        EXPECT_EQ(lineCount(logged), 1u) << logged;

        EXPECT_EQ(config.getUInt("initgame_params_mana"), 2050u);
        EXPECT_EQ(config.getUInt("initgame_params_mana_buy"), 1000u);
        EXPECT_EQ(config.getString("social_net_FaceBookUser"), "100200300");
        EXPECT_EQ(config.serialize(), backup) << "nothing of the damaged file joins";
        // An emptied file holds nothing worth keeping, so no copy is set aside; the other damaged
        // contents must survive byte for byte under the new name.
        if (c.damaged.empty())
            EXPECT_FALSE(device->fileExists(path + ".unreadable"));
        else
            EXPECT_EQ(TempDir::read(path + ".unreadable"), c.damaged);

        // The next saves: the backup stays the good copy until a good file
        // stands in front of it.
        config.setUInt("social_net_session_number", 9);
        ASSERT_TRUE(config.save());
        EXPECT_EQ(TempDir::read(documents.file("config_bk.txt")), backup);
        EXPECT_EQ(TempDir::read(path), config.serialize());
        // The first save has put a good file in place, so this one may copy it: the backup moves
        // on from session number 7 to 9.
        ASSERT_TRUE(config.save());
        EXPECT_EQ(TempDir::read(documents.file("config_bk.txt")), config.serialize());
        Device::setInstance(nullptr);
    }
}

// A folder in the place of the settings' backup takes no copy: the first save
// that meets it keeps it aside with one log line and writes the backup, so
// that a later damaged file has one to fall back on.
TEST(SettingsFileOnDevice, AFolderInTheBackupsPlaceIsKeptAsideAndTheBackupWritten)
{
    TempDir documents;
    auto* device = new iOSDevice(documents.path());
    Device::setInstance(device);
    const std::string path = documents.write("config.txt", "initgame_params_mana 2050\n");
    const std::string backup = documents.file("config_bk.txt");
    // Writing a file below this name turns config_bk.txt itself into a folder.
    documents.write("config_bk.txt/inner/file", "x");
    Config config;
    config.setUserFileProvider([path](Device*) { return path; });
    config.load();
    StatListener listener;
    config.setUInt("initgame_params_mana", 2100);
    StderrCapture log;
    ASSERT_TRUE(config.save());
    EXPECT_EQ(log.finish(), "File " + backup + " refused: a folder, not a regular file; kept as "
                                               "config_bk.txt.unreadable\n");
    // The backup holds what the file contained before the save, 2050, not the 2100 just set.
    EXPECT_EQ(TempDir::read(backup), "initgame_params_mana 2050\n");
    EXPECT_EQ(TempDir::read(backup + ".unreadable/inner/file"), "x");
    // Moving the folder aside lets the backup succeed, so no failure event is sent.
    EXPECT_TRUE(listener.stats.empty());

    config.setUInt("initgame_params_mana", 2200);
    StderrCapture again;
    ASSERT_TRUE(config.save());
    // The backup is an ordinary file by now, so the second save has nothing to report.
    EXPECT_EQ(again.finish(), "");
    EXPECT_EQ(TempDir::read(backup), "initgame_params_mana 2100\n");
    // A damaged file now reads its backup.
    documents.write("config.txt", "initgame_params_mana 9");
    // The text just written lacks its closing newline, so its 9 must not be taken. The answer is
    // 2100 from the backup; 2200 stood only in the file that was overwritten.
    Config reloaded;
    reloaded.setUserFileProvider([path](Device*) { return path; });
    reloaded.load();
    EXPECT_EQ(reloaded.getUInt("initgame_params_mana"), 2100u);
    Device::setInstance(nullptr);
}

TEST_F(iOSDeviceFilesTest, OnlyTheConfigurationFileItselfGetsABackup)
{
    StatListener listener;
    // Each name contains config.txt as a folder, a beginning or an ending, so a mere search for
    // that text in the path would wrongly make a backup.
    const char* lookAlikes[] = {"x/config.txt/y.txt", "config.txt.dtemp", "my_config.txt", "config.txt.d/config.txtx"};
    for (const char* name : lookAlikes) {
        std::string path = dir.write(name, "old");
        // The file already has content, so both writes replace something and either one would
        // leave a backup if the name matched.
        ASSERT_TRUE(device.writeFile(path, "new and longer")) << name;
        ASSERT_TRUE(device.writeFile(path, "newest")) << name;
        EXPECT_EQ(TempDir::read(path), "newest") << name;
    }
    EXPECT_FALSE(HostFiles::exists(dir.file("config_bk.txt")));
    EXPECT_FALSE(HostFiles::exists(dir.file("x/config_bk.txt")));
    EXPECT_FALSE(HostFiles::exists(dir.file("x/config.txt/config_bk.txt")));
    EXPECT_TRUE(listener.stats.empty());

    // A plain file that cannot be written: false and one platform-log line.
    std::string save = dir.write("save.xml", "kept");
    HostFiles::failWritesTo(save);
    StderrCapture log;
    EXPECT_FALSE(device.writeFile(save, "lost"));
    EXPECT_EQ(lineCount(log.finish()), 1u);
    EXPECT_EQ(TempDir::read(save), "kept");
}

TEST_F(iOSDeviceFilesTest, KilledConfigurationWriterLeavesOneOfTheTwoContents)
{
    const std::string path = dir.file("config.txt");
    // The two contents differ in letter and length, 4003 and 9003 bytes, so a cut or mixed file
    // equals neither of them.
    const std::string first = "k " + std::string(4000, 'a') + "\n";
    const std::string second = "k " + std::string(9000, 'b') + "\n";
    ASSERT_TRUE(device.writeFile(path, first));

    std::mt19937 random(2024);
    // Microseconds before the kill; the spread lets it strike at different stages of a write.
    std::uniform_int_distribution<int> delay(200, 6000);
    auto started = std::chrono::steady_clock::now();
    int rounds = 0;
    // Stops after 50 rounds or 30 seconds, whichever comes first; the check after the loop demands
    // at least 10, so that a slow machine cannot pass with hardly any kills.
    for (; rounds < 50 && std::chrono::steady_clock::now() - started < std::chrono::seconds(30); ++rounds) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must never leave this loop, or it would go on to run the remaining tests
            // as a second copy of the program. It starts with the second content because the file
            // already holds the first.
            for (unsigned i = 0;; ++i)
                device.writeFile(path, i % 2 ? first : second);
        }
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        // Waiting for the child's end reaps it and ensures that it no longer writes while the
        // files are examined.
        waitpid(child, nullptr, 0);

        std::string content;
        ASSERT_TRUE(device.readFile(path, content));
        ASSERT_TRUE(content == first || content == second) << "round " << rounds << ": " << content.size();
        // An empty result is accepted for the backup but not for the configuration file, which
        // must be whole after each kill.
        std::string backup = TempDir::read(dir.file("config_bk.txt"));
        ASSERT_TRUE(backup.empty() || backup == first || backup == second) << "round " << rounds;
        ASSERT_TRUE(device.writeFile(path, first));
        // After one undisturbed write nothing else may remain in the folder, including whatever
        // the killed writer was in the middle of.
        ASSERT_EQ(folderNames(dir.path()), (std::vector<std::string>{"config.txt", "config_bk.txt"})) << "round " << rounds;
    }
    EXPECT_GE(rounds, 10);
}

TEST_F(iOSDeviceFilesTest, ListingAppendsSortedEntries)
{
    std::vector<Device::DirectoryEntry> entries;
    {
        StderrCapture log;
        EXPECT_FALSE(device.listDirectory(dir.file("missing/"), entries));
        std::string text = log.finish();
        EXPECT_EQ(lineCount(text), 1u);
        EXPECT_NE(text.find("Error requesting directory content " + dir.file("missing/")), std::string::npos);
    }
    // The closing slash matters: entries carry this text unchanged as their path, and path and
    // name are joined below without a separator.
    std::string folder = dir.path() + "/";
    EXPECT_TRUE(device.listDirectory(folder, entries));
    EXPECT_TRUE(entries.empty());

    dir.write("b", "1");
    dir.write(".hidden", "2");
    dir.write("a/inner.txt", "3");
    // Listing has to add to the vector, not replace it, so this entry must still come first: one
    // kept plus three found makes four. The file inside a is not among them, as subfolders are not
    // entered.
    entries.push_back({"/elsewhere/", "kept", false});
    ASSERT_TRUE(device.listDirectory(folder, entries));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "kept");
    // Byte order, in which the dot sorts before letters, and not the order of creation. Hidden
    // names are included.
    const char* names[] = {".hidden", "a", "b"};
    const bool folders[] = {false, true, false};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i + 1].path, folder);
        EXPECT_EQ(entries[i + 1].name, names[i]);
        EXPECT_EQ(entries[i + 1].isDirectory, folders[i]) << names[i];
        EXPECT_TRUE(device.fileExists(entries[i + 1].path + entries[i + 1].name));
    }
}

TEST_F(iOSDeviceFilesTest, RemovalNeverFollowsLinks)
{
    TempDir outside;
    std::string kept = outside.write("folder/file.txt", "outside");
    dir.write("tree/sub/one.txt", "1");
    dir.write("tree/two.txt", "2");
    // The link inside the tree leads to a folder outside it. Removal must delete the link itself;
    // going through it would destroy file.txt there.
    ASSERT_EQ(symlink(outside.file("folder").c_str(), dir.file("tree/sub/link").c_str()), 0);

    StderrCapture log;
    EXPECT_TRUE(device.removeDirectory(dir.file("tree")));
    EXPECT_FALSE(device.fileExists(dir.file("tree")));
    EXPECT_EQ(TempDir::read(kept), "outside");

    std::string file = dir.write("gone.txt", "x");
    EXPECT_TRUE(device.removeFile(file));
    EXPECT_FALSE(device.fileExists(file));

    EXPECT_FALSE(device.removeFile(dir.file("missing.txt")));
    EXPECT_FALSE(device.removeDirectory(dir.file("missing")));
    // Covers the successful removals as well as the two missing paths: a missing path is told by
    // the return value alone.
    EXPECT_EQ(log.finish(), "");
}

TEST_F(iOSDeviceFilesTest, DocumentsFolderIsMadeOwnerOnly)
{
    // The parent folder "new" does not exist either, so the constructor has to create both levels.
    std::string folder = dir.file("new/documents");
    iOSDevice other(folder);
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

namespace {

// A program whose set-up has completed, or not.
class StartingProgram : public ServiceHooks {
public:
    // Registers itself for its lifetime, so the block it is declared in decides how long the
    // program counts as starting or started.
    explicit StartingProgram(bool complete) : complete_(complete) { ServiceHooks::setInstance(this); }
    ~StartingProgram() override { ServiceHooks::setInstance(nullptr); }
    bool isSetupComplete() const override { return complete_; }

private:
    bool complete_;
};

} // namespace

// A data file whose read fails for a cause of the process is tried again: one
// read at a later try says so in one line; one that still fails is no missing
// file (Unavailable, with the tries in its reason). Through readResource it is
// taken as missing once the game has started, with one line, while during the
// start it ends the program at once with its own status and one line, before
// anything is built from it. A documents file is read once: it has its own
// care (held as it is).
TEST_F(iOSDeviceFilesTest, ADataFileThatCannotBeReadNowIsTriedAgainAndNeverTakenForAnEmptyOne)
{
    const std::string path = dir.write("data/elements.xml", "<Elements/>");
    std::string out, why;
    {
        // One failure fewer than the number of tries: with four tries the first three fail, and
        // the log must name try 4.
        HostFiles::failReadsOf(path, EMFILE, iOSDevice::kDataReadTries - 1);
        StderrCapture log;
        EXPECT_EQ(device.readResourceFile(path, out, &why), Device::ResourceRead::Read);
        EXPECT_EQ(out, "<Elements/>");
        EXPECT_EQ(log.finish(), "File " + path + " could not be read at first (Too many open files); read at try " +
                                    std::to_string(iOSDevice::kDataReadTries) + "\n");
    }
    {
        // All tries fail now. readResourceFile hands the reason to its caller and logs nothing,
        // leaving the consequences to readResource.
        HostFiles::failReadsOf(path, EINTR, iOSDevice::kDataReadTries);
        StderrCapture log;
        EXPECT_EQ(device.readResourceFile(path, out, &why), Device::ResourceRead::Unavailable);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(why, "Interrupted system call (4 tries)");
        EXPECT_EQ(log.finish(), "");
        // A file that is not there gives the plain system text without a number of tries, which
        // keeps Missing apart from Unavailable.
        EXPECT_EQ(device.readResourceFile(dir.file("data/none.xml"), out, &why), Device::ResourceRead::Missing);
        EXPECT_EQ(why, "No such file or directory");
    }
    {
        StartingProgram started(true);
        HostFiles::failAllocationsReading(path, iOSDevice::kDataReadTries);
        StderrCapture log;
        EXPECT_FALSE(device.readResource(path, out));
        EXPECT_EQ(log.finish(), "File " + path + " cannot be read now: Cannot allocate memory (4 tries); taken as "
                                                 "missing this time\n");
        // The planned failures are used up by the four tries before, and the earlier result is not
        // remembered, so this read succeeds.
        EXPECT_TRUE(device.readResource(path, out)) << "read again when asked again";
    }
    {
        const std::string save = documents.write("save.xml", "the player's");
        // A single failure is enough here: a second try would have succeeded, so Unavailable
        // proves that a documents file is read once.
        HostFiles::failReadsOf(save, EMFILE, 1);
        StartingProgram starting(false);
        EXPECT_EQ(device.readResourceFile(save, out, &why), Device::ResourceRead::Unavailable);
        EXPECT_EQ(why, "Too many open files; left as it is and not written this run") << "read once";
        HostFiles::failReadsOf(save, EMFILE, 1);
        EXPECT_FALSE(device.readResource(save, out)) << "held as it is, not the end";
        EXPECT_TRUE(device.readResource(save, out));
        EXPECT_EQ(out, "the player's");
    }
    // The statement runs in a child process, so neither the exit nor the failures planned in it
    // reach this one. The last argument is a pattern for the child's standard error, which is why
    // the parentheses are escaped and the temporary folder is matched loosely.
    EXPECT_EXIT(
        {
            StartingProgram starting(false);
            HostFiles::failReadsOf(path, ENFILE, iOSDevice::kDataReadTries);
            device.readResource(path, out);
        },
        ::testing::ExitedWithCode(iOSDevice::kUnreadableDataExitCode),
        "the game's data file .*elements.xml cannot be read now: Too many open files in system \\(4 tries\\); the "
        "game ends without writing anything \\(start it again\\)");
}
