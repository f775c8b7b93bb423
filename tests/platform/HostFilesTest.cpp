#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/HeldFiles.h"
#include "platform/FolderNames.h"
#include "platform/StderrCapture.h"
#include "support/StarvedDescriptors.h"
#include "support/TempDir.h"

namespace {

// While set, finding the system's text of an error runs out of memory, as it
// may under a memory limit: the text comes back and errno is ENOMEM.
std::atomic<bool> errorTextsRunOut{false};

} // namespace

extern "C" char* strerror(int code) noexcept
{
    using Strerror = char* (*)(int);
    static const Strerror real = reinterpret_cast<Strerror>(dlsym(RTLD_NEXT, "strerror"));
    char* text = real(code);
    if (errorTextsRunOut.load())
        errno = ENOMEM;
    return text;
}

namespace {

mode_t modeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class HostFilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        HostFiles::clearFailingWrites();
        HostFiles::clearFailingReads();
        HostFiles::setDocumentsFolder(std::string());
    }
    TempDir dir;
};

} // namespace

TEST_F(HostFilesTest, ReadOfMissingFileFailsAndEmptiesTheOutput)
{
    std::string out = "left over";
    std::string error;
    EXPECT_FALSE(HostFiles::readAll(dir.file("missing.txt"), out, &error));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(error, "No such file or directory");

    out = "left over";
    EXPECT_FALSE(HostFiles::readAll(dir.path(), out)); // a folder is not a file
    EXPECT_TRUE(out.empty());
}

TEST_F(HostFilesTest, ReadKeepsZeroBytes)
{
    std::string content(1024, '\0');
    for (size_t i = 0; i < content.size(); i += 3)
        content[i] = static_cast<char>('a' + i % 26);
    std::string path = dir.write("zeros.bin", content);
    std::string out;
    ASSERT_TRUE(HostFiles::readAll(path, out));
    EXPECT_EQ(out.size(), 1024u);
    EXPECT_EQ(out, content);
}

TEST_F(HostFilesTest, AtomicWriteReplacesOwnerOnlyAndLeavesNoTemporaryFile)
{
    std::string path = dir.write("save.xml", "old content that is longer");
    chmod(path.c_str(), 0644);
    ASSERT_TRUE(HostFiles::writeAtomic(path, std::string("new\0data", 8)));
    EXPECT_EQ(TempDir::read(path), std::string("new\0data", 8));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"save.xml"});

    ASSERT_TRUE(HostFiles::writeAtomic(dir.file("empty.txt"), ""));
    EXPECT_EQ(TempDir::read(dir.file("empty.txt")), "");
}

TEST_F(HostFilesTest, AtomicWriteFailsIntoAMissingFolder)
{
    std::string error;
    EXPECT_FALSE(HostFiles::writeAtomic(dir.file("no/such/file.txt"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(HostFiles::writeAtomic(dir.path() + "/", "x"));
}

TEST_F(HostFilesTest, FailingWriteSeamKeepsOldContentAndCleansUp)
{
    std::string path = dir.write("config.txt", "old");
    std::string other = dir.file("other.txt");
    HostFiles::failWritesTo(path);
    std::string error;
    EXPECT_FALSE(HostFiles::writeAtomic(path, "new content", &error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(TempDir::read(path), "old");
    EXPECT_TRUE(HostFiles::writeAtomic(other, "fine")); // only the armed path fails
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"config.txt", "other.txt"}));

    HostFiles::clearFailingWrites();
    EXPECT_TRUE(HostFiles::writeAtomic(path, "new content"));
    EXPECT_EQ(TempDir::read(path), "new content");
}

TEST_F(HostFilesTest, LeftoversOfAKilledWriterGoAtTheNextWrite)
{
    std::string path = dir.write("config.txt", "old");
    std::string stale = dir.write("config.txt.Ab12Cd", "half");
    chmod(stale.c_str(), 0600);
    // Not a leftover: another owner's mode, another name, another length.
    std::string kept1 = dir.write("config.txt.backup", "mine");
    chmod(kept1.c_str(), 0644);
    dir.write("config.txt.Ab12C", "short");
    dir.write("other.txt.Ab12Cd", "other target");
    chmod(dir.file("other.txt.Ab12Cd").c_str(), 0600);

    ASSERT_TRUE(HostFiles::writeAtomic(path, "new"));
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"config.txt", "config.txt.Ab12C", "config.txt.backup",
                                                             "other.txt.Ab12Cd"}));
}

TEST_F(HostFilesTest, KilledWriterLeavesOldOrNewContent)
{
    const std::string path = dir.file("state.xml");
    const std::string first(3000, 'a');
    const std::string second = std::string(7000, 'b') + "end";
    ASSERT_TRUE(HostFiles::writeAtomic(path, first));

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 4000);
    auto started = std::chrono::steady_clock::now();
    int rounds = 0;
    for (; rounds < 50; ++rounds) {
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20))
            break;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned i = 0;; ++i)
                HostFiles::writeAtomic(path, i % 2 ? first : second);
        }
        usleep(static_cast<useconds_t>(500 + delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        std::string content;
        ASSERT_TRUE(HostFiles::readAll(path, content)) << "round " << rounds;
        ASSERT_TRUE(content == first || content == second) << "round " << rounds << ": " << content.size();
        // The next write clears whatever the killed writer left behind.
        ASSERT_TRUE(HostFiles::writeAtomic(path, first));
        ASSERT_EQ(folderNames(dir.path()), std::vector<std::string>{"state.xml"}) << "round " << rounds;
    }
    EXPECT_GE(rounds, 10);
}

TEST_F(HostFilesTest, ListingIsSortedWithFolderFlagsAndAppends)
{
    std::vector<HostFiles::Entry> entries;
    std::string error;
    EXPECT_FALSE(HostFiles::list(dir.file("missing/"), entries, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(entries.empty());

    std::string folder = dir.path() + "/";
    EXPECT_TRUE(HostFiles::list(folder, entries));
    EXPECT_TRUE(entries.empty());

    dir.write("b", "");
    dir.write(".hidden", "");
    dir.write("a/inside", "");
    dir.write("B", "");
    entries.push_back({"before", false});
    ASSERT_TRUE(HostFiles::list(folder, entries));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, "before");
    EXPECT_EQ(entries[1].name, ".hidden");
    EXPECT_FALSE(entries[1].folder);
    EXPECT_EQ(entries[2].name, "B");
    EXPECT_EQ(entries[3].name, "a");
    EXPECT_TRUE(entries[3].folder);
    EXPECT_EQ(entries[4].name, "b");
    EXPECT_FALSE(entries[4].folder);

    // No separator is added: without the trailing "/" nothing reads as a folder.
    std::vector<HostFiles::Entry> bare;
    ASSERT_TRUE(HostFiles::list(dir.path(), bare));
    for (const HostFiles::Entry& entry : bare)
        EXPECT_FALSE(entry.folder) << entry.name;
}

TEST_F(HostFilesTest, RemoveTreeNeverFollowsLinks)
{
    TempDir outside;
    std::string precious = outside.write("keep/precious.txt", "data");
    dir.write("tree/sub/file.txt", "x");
    dir.write("tree/top.txt", "y");
    ASSERT_EQ(symlink(outside.file("keep").c_str(), dir.file("tree/sub/link").c_str()), 0);
    ASSERT_EQ(symlink(precious.c_str(), dir.file("tree/filelink").c_str()), 0);

    std::string error = "stale";
    EXPECT_TRUE(HostFiles::removeTree(dir.file("tree"), &error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(HostFiles::exists(dir.file("tree")));
    EXPECT_EQ(TempDir::read(precious), "data");

    // A link given directly is removed itself; its target stays.
    ASSERT_EQ(symlink(outside.file("keep").c_str(), dir.file("link").c_str()), 0);
    EXPECT_TRUE(HostFiles::removeTree(dir.file("link")));
    EXPECT_TRUE(HostFiles::exists(precious));

    std::string file = dir.write("single.txt", "z");
    EXPECT_TRUE(HostFiles::removeTree(file));
    EXPECT_FALSE(HostFiles::exists(file));

    EXPECT_FALSE(HostFiles::removeTree(dir.file("missing"), &error));
    EXPECT_TRUE(error.empty());
}

TEST_F(HostFilesTest, FoldersAreMadeOwnerOnly)
{
    std::string folder = dir.file("a/b/c");
    ASSERT_TRUE(HostFiles::makeFolders(folder));
    EXPECT_TRUE(HostFiles::isFolder(folder));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(dir.file("a")), 0700u);
    EXPECT_TRUE(HostFiles::makeFolders(folder)); // already there

    uint64_t bytes = 0;
    EXPECT_TRUE(HostFiles::freeSpace(dir.path(), bytes));
    EXPECT_GT(bytes, 0u);
    EXPECT_FALSE(HostFiles::freeSpace(dir.file("missing"), bytes));
}

namespace {

// Reads `path` on another thread for at most five seconds: a read that waits
// on a FIFO is let go by opening the FIFO for writing, and counts as failed.
HostFiles::ReadResult readWithoutWaiting(const std::string& path, uint64_t limit, std::string& out,
                                         std::string& why, bool& waited)
{
    HostFiles::ReadResult result = HostFiles::ReadResult::Failed;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        result = HostFiles::read(path, out, limit, &why);
        done = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    waited = !done;
    if (waited) {
        int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
    }
    reader.join();
    return result;
}

struct RefusedCase {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* why;
};

} // namespace

// Anything but a regular file within the bound is refused, at once and without
// reading it (a FIFO with no writer, a link to an endless device, a folder, a
// file larger than the bound); below the documents folder it is moved aside
// with one log line, so that the next write can put a file there.
TEST_F(HostFilesTest, ReadsRefuseWhatIsNoRegularFileWithinTheBound)
{
    const std::vector<RefusedCase> cases = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO, not a regular file"},
        {"zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
         "a device, not a regular file"},
        {"folder",
         [](const std::string& p) {
             ASSERT_TRUE(HostFiles::makeFolders(p + "/inner"));
             ASSERT_TRUE(HostFiles::writeAtomic(p + "/inner/x", "x"));
         },
         "a folder, not a regular file"},
        {"large", [](const std::string& p) { ASSERT_TRUE(HostFiles::writeAtomic(p, std::string(101, 'x'))); },
         "larger than 100 bytes"},
    };
    const std::string documents = dir.file("D");
    ASSERT_TRUE(HostFiles::makeFolders(documents));
    for (bool below : {false, true}) {
        HostFiles::setDocumentsFolder(below ? documents : std::string());
        for (const RefusedCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (below ? " below the documents folder" : ""));
            const std::string path = (below ? documents : dir.path()) + "/" + c.what + ".xml";
            c.make(path);
            // An item kept aside before stays as it was.
            if (below) {
                ASSERT_TRUE(HostFiles::writeAtomic(path + ".unreadable", "earlier"));
            }
            struct stat before;
            ASSERT_EQ(lstat(path.c_str(), &before), 0);
            std::string out = "left over";
            std::string why;
            bool waited = false;
            StderrCapture log;
            EXPECT_EQ(readWithoutWaiting(path, 100, out, why, waited), HostFiles::ReadResult::Refused);
            const std::string logged = log.finish();
            EXPECT_FALSE(waited) << "the read waited";
            EXPECT_TRUE(out.empty());
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
            struct stat info;
            if (!below) {
                EXPECT_EQ(lstat(path.c_str(), &info), 0) << "left where it is";
                EXPECT_EQ(logged, "");
                continue;
            }
            const std::string aside = std::string(c.what) + ".xml.unreadable.2";
            EXPECT_EQ(why, std::string(c.why) + "; kept as " + aside);
            EXPECT_EQ(logged, "File " + path + " refused: " + why + "\n");
            EXPECT_NE(lstat(path.c_str(), &info), 0) << "moved aside";
            ASSERT_EQ(lstat((path + ".unreadable.2").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & S_IFMT, before.st_mode & S_IFMT) << "beside the earlier one";
            EXPECT_EQ(info.st_ino, before.st_ino);
            EXPECT_EQ(TempDir::read(path + ".unreadable"), "earlier");
            ASSERT_TRUE(HostFiles::writeAtomic(path, "new"));
            EXPECT_EQ(TempDir::read(path), "new");
        }
    }
    HostFiles::setDocumentsFolder(std::string());
    // Within the bound a file reads whole; a missing one is missing.
    std::string out;
    EXPECT_EQ(HostFiles::read(dir.write("fits.txt", std::string(100, 'y')), out, 100), HostFiles::ReadResult::Read);
    EXPECT_EQ(out.size(), 100u);
    EXPECT_EQ(HostFiles::read(dir.file("none.txt"), out, 100), HostFiles::ReadResult::Missing);
}

// A file that is there but cannot be read (a symbolic link loop in its place,
// a read the system fails) is no missing file: below the documents folder it
// is moved aside as it is, with one log line, so that the next write loses
// nothing; a link to nothing is a missing file.
TEST_F(HostFilesTest, AFileThatCannotBeReadIsKeptAsideBelowTheDocumentsFolder)
{
    struct Case {
        const char* what;
        const char* target; // of the symbolic link in the file's place ("" for itself)
        HostFiles::ReadResult result;
        const char* why;
    };
    const Case cases[] = {
        {"loop", "", HostFiles::ReadResult::Failed, "Too many levels of symbolic links"},
        // Read at its start, the process's memory fails with an I/O error.
        {"io", "/proc/self/mem", HostFiles::ReadResult::Failed, "Input/output error"},
        {"dangling", "nothing-here", HostFiles::ReadResult::Missing, "No such file or directory"},
    };
    const std::string documents = dir.file("D");
    ASSERT_TRUE(HostFiles::makeFolders(documents));
    for (bool below : {false, true}) {
        HostFiles::setDocumentsFolder(below ? documents : std::string());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (below ? " below the documents folder" : ""));
            const std::string name = std::string(c.what) + ".xml";
            const std::string path = (below ? documents : dir.path()) + "/" + name;
            ASSERT_EQ(symlink(*c.target != '\0' ? c.target : name.c_str(), path.c_str()), 0);
            ASSERT_TRUE(HostFiles::writeAtomic(path + ".unreadable", "earlier"));
            struct stat before;
            ASSERT_EQ(lstat(path.c_str(), &before), 0);
            std::string out = "left over";
            std::string why;
            StderrCapture log;
            EXPECT_EQ(HostFiles::read(path, out, HostFiles::kReadLimit, &why), c.result);
            const std::string logged = log.finish();
            EXPECT_TRUE(out.empty());
            struct stat info;
            if (!below || c.result == HostFiles::ReadResult::Missing) {
                EXPECT_EQ(why, c.why);
                EXPECT_EQ(logged, "");
                EXPECT_EQ(lstat(path.c_str(), &info), 0) << "left where it is";
                EXPECT_EQ(TempDir::read(path + ".unreadable"), "earlier");
                continue;
            }
            EXPECT_EQ(why, std::string(c.why) + "; kept as " + name + ".unreadable.2");
            EXPECT_EQ(logged, "File " + path + " cannot be read: " + why + "\n");
            EXPECT_NE(lstat(path.c_str(), &info), 0) << "moved aside";
            ASSERT_EQ(lstat((path + ".unreadable.2").c_str(), &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << "beside the earlier one";
            EXPECT_EQ(info.st_ino, before.st_ino);
            EXPECT_EQ(TempDir::read(path + ".unreadable"), "earlier");
            ASSERT_TRUE(HostFiles::writeAtomic(path, "new"));
            EXPECT_EQ(TempDir::read(path), "new");
        }
    }
    HostFiles::setDocumentsFolder(std::string());
}

namespace {

std::atomic<int> documentsRemade{0};

void countRemade()
{
    ++documentsRemade;
}

} // namespace

// The documents folder removed under the running game: the next write (or a
// writer making a subfolder) makes it again, owner-only, and says so once per
// loss; a missing subfolder is its writer's to make.
TEST_F(HostFilesTest, AWriteMakesTheRemovedDocumentsFolderAgainAndSaysSoOnce)
{
    const std::string documents = dir.file("home/D");
    ASSERT_TRUE(HostFiles::makeFolders(documents));
    documentsRemade = 0;
    HostFiles::setDocumentsFolder(documents + "/", &countRemade);
    ASSERT_TRUE(HostFiles::writeAtomic(documents + "/a.xml", "a"));
    EXPECT_EQ(documentsRemade.load(), 0);

    ASSERT_TRUE(HostFiles::removeTree(dir.file("home")));
    EXPECT_FALSE(HostFiles::writeAtomic(documents + "/sub/b.xml", "b"));
    EXPECT_TRUE(HostFiles::writeAtomic(documents + "/a.xml", "again"));
    EXPECT_EQ(TempDir::read(documents + "/a.xml"), "again");
    EXPECT_EQ(modeOf(documents), 0700u);
    EXPECT_TRUE(HostFiles::writeAtomic(documents + "/b.xml", "b"));
    EXPECT_EQ(documentsRemade.load(), 1);

    ASSERT_TRUE(HostFiles::removeTree(documents));
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/host"));
    EXPECT_EQ(documentsRemade.load(), 2);

    // Outside it, a missing folder is no business of the writes.
    EXPECT_FALSE(HostFiles::writeAtomic(dir.file("elsewhere/c.xml"), "c"));
    HostFiles::setDocumentsFolder(std::string());
    ASSERT_TRUE(HostFiles::removeTree(documents));
    EXPECT_FALSE(HostFiles::writeAtomic(documents + "/a.xml", "a"));
    EXPECT_EQ(documentsRemade.load(), 2);
}

// A folder below the documents folder that held the game's files (there when
// the folder was set, or written into since), removed under the running game
// and made again by a writer, says so as the documents folder does; a folder
// made for the first time, one no file was written into, and one the game
// removed itself do not.
TEST_F(HostFilesTest, AKnownFolderBelowTheDocumentsMadeAgainSaysSo)
{
    const std::string documents = dir.file("D");
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/old"));
    documentsRemade = 0;
    HostFiles::setDocumentsFolder(documents, &countRemade);
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/host"));
    ASSERT_TRUE(HostFiles::writeAtomic(documents + "/host/a.json", "a"));
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/temp/part"));
    EXPECT_EQ(documentsRemade.load(), 0);

    std::filesystem::remove_all(documents + "/host");
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/host"));
    EXPECT_EQ(documentsRemade.load(), 1);
    std::filesystem::remove_all(documents + "/old");
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/old/deeper"));
    EXPECT_EQ(documentsRemade.load(), 2);

    std::filesystem::remove_all(documents + "/temp");
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/temp/part"));
    ASSERT_TRUE(HostFiles::writeAtomic(documents + "/host/a.json", "a"));
    ASSERT_TRUE(HostFiles::removeTree(documents + "/host/"));
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/host"));
    EXPECT_EQ(documentsRemade.load(), 2);
    HostFiles::setDocumentsFolder(std::string());
}

// Another folder made at the documents folder's path by another program (the
// folder moved away, or deleted, and one made in its place, empty or holding
// only a subfolder): the look at the folder takes it for the one written to,
// says so once and reports it once, and the folders the writers then make in
// it report nothing more. A folder looked at again and again as it is, or
// missing (left to the next write), reports nothing; one a write made again
// reports once, by the write. A file held stays held in the new folder.
TEST_F(HostFilesTest, AnotherFolderInTheDocumentsFoldersPlaceIsTakenOnce)
{
    const std::string documents = dir.file("D");
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/host"));
    documentsRemade = 0;
    HostFiles::setDocumentsFolder(documents, &countRemade);
    StderrCapture log;
    for (int look = 0; look < 100; ++look)
        HostFiles::checkDocumentsFolder();
    EXPECT_EQ(documentsRemade.load(), 0);

    ASSERT_EQ(::rename(documents.c_str(), dir.file("D.gone").c_str()), 0);
    HostFiles::checkDocumentsFolder();
    EXPECT_EQ(documentsRemade.load(), 0);
    ASSERT_TRUE(std::filesystem::create_directories(documents + "/host"));
    HostFiles::checkDocumentsFolder();
    HostFiles::checkDocumentsFolder();
    EXPECT_EQ(documentsRemade.load(), 1);
    ASSERT_TRUE(HostFiles::writeAtomic(documents + "/host/a.json", "a"));
    ASSERT_TRUE(HostFiles::writeAtomic(documents + "/a.xml", "a"));
    EXPECT_EQ(documentsRemade.load(), 1);

    // Deleted and made at once, over and over: never the folder held.
    for (int round = 0; round < 3; ++round) {
        std::filesystem::remove_all(documents);
        ASSERT_TRUE(std::filesystem::create_directory(documents));
        HostFiles::checkDocumentsFolder();
        EXPECT_EQ(documentsRemade.load(), 2 + round);
        ASSERT_TRUE(HostFiles::makeFolders(documents + "/host"));
        ASSERT_TRUE(HostFiles::writeAtomic(documents + "/host/a.json", "a"));
        EXPECT_EQ(documentsRemade.load(), 2 + round) << "its writers' folders";
    }

    std::filesystem::remove_all(documents);
    ASSERT_TRUE(HostFiles::writeAtomic(documents + "/a.xml", "a"));
    EXPECT_EQ(documentsRemade.load(), 5);
    HostFiles::checkDocumentsFolder();
    ASSERT_TRUE(HostFiles::makeFolders(documents + "/host"));
    EXPECT_EQ(documentsRemade.load(), 5) << "made again by the write";

    const std::string held = documents + "/held.xml";
    HeldFiles::hold(held, "Too many open files");
    ASSERT_EQ(::rename(documents.c_str(), dir.file("D.gone2").c_str()), 0);
    ASSERT_TRUE(std::filesystem::create_directory(documents));
    HostFiles::checkDocumentsFolder();
    EXPECT_EQ(documentsRemade.load(), 6);
    EXPECT_TRUE(HeldFiles::held(held));
    EXPECT_FALSE(HostFiles::writeAtomic(held, "what the store holds"));
    EXPECT_FALSE(std::filesystem::exists(held));

    const std::string text = log.finish();
    size_t lines = 0;
    const std::string line =
        "The documents folder " + documents + " is another folder now; every store writes its state into it\n";
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, 5u) << text;
    HostFiles::setDocumentsFolder(std::string());
    HeldFiles::clear();
}

// The names items are kept under, and what a read failure says about the file.
TEST_F(HostFilesTest, KeptNamesAndWhoseFailureAReadIs)
{
    const struct {
        int number;
        const char* name;
    } names[] = {{1, "/d/save.xml.unreadable"}, {2, "/d/save.xml.unreadable.2"},
                 {HostFiles::kAsideNames, "/d/save.xml.unreadable.100"}};
    for (const auto& row : names)
        EXPECT_EQ(HostFiles::asideName("/d/save.xml", row.number), row.name);

    const struct {
        int error;
        bool process;
    } causes[] = {
        // The process or the system short of something, or the moment's.
        {EMFILE, true}, {ENFILE, true}, {ENOMEM, true}, {ENOBUFS, true}, {EINTR, true}, {EAGAIN, true},
        // The file's, or its path's.
        {EACCES, false}, {EPERM, false}, {EIO, false}, {ELOOP, false}, {ENOENT, false}, {ENOTDIR, false},
        {ENAMETOOLONG, false}, {EISDIR, false}, {ENXIO, false}, {EOVERFLOW, false}, {0, false},
    };
    for (const auto& row : causes)
        EXPECT_EQ(HostFiles::processCause(row.error), row.process) << std::strerror(row.error);
}

// An item kept aside is never replaced by the next one, nor is a folder there
// taken apart, with or without a rename that refuses to replace (a file system
// without it links a file and makes a folder's place first); when every name
// is taken the item stays where it is, one line says so, and a read of it
// leaves it to the next start.
TEST_F(HostFilesTest, KeptItemsAreNeverReplaced)
{
    const std::string documents = dir.file("D");
    ASSERT_TRUE(HostFiles::makeFolders(documents));
    HostFiles::setDocumentsFolder(documents);
    for (bool fallback : {false, true}) {
        HostFiles::withoutNoReplaceRename(fallback);
        const std::string path = documents + (fallback ? "/f.xml" : "/n.xml");
        const std::string name = path.substr(documents.size() + 1);
        SCOPED_TRACE(fallback ? "fallback" : "renameat2");
        // An earlier copy, and a folder with its content where the next goes.
        ASSERT_TRUE(HostFiles::writeAtomic(path + ".unreadable", "first"));
        ASSERT_TRUE(HostFiles::makeFolders(path + ".unreadable.2/inner"));
        ASSERT_TRUE(HostFiles::writeAtomic(path + ".unreadable.2/inner/x", "x"));

        // A folder refused, then a file, then a text kept.
        ASSERT_TRUE(HostFiles::makeFolders(path + "/content"));
        ASSERT_TRUE(HostFiles::writeAtomic(path + "/content/y", "y"));
        StderrCapture log;
        EXPECT_TRUE(HostFiles::refuse(path, "a folder, not a regular file"));
        ASSERT_TRUE(HostFiles::writeAtomic(path, "second"));
        EXPECT_TRUE(HostFiles::refuse(path, "no"));
        EXPECT_EQ(HostFiles::keepCopy(path, "fifth"), path + ".unreadable.5");
        EXPECT_EQ(log.finish(), "File " + path + " refused: a folder, not a regular file; kept as " + name +
                                    ".unreadable.3\nFile " + path + " refused: no; kept as " + name +
                                    ".unreadable.4\n");
        EXPECT_EQ(TempDir::read(path + ".unreadable"), "first");
        EXPECT_EQ(TempDir::read(path + ".unreadable.2/inner/x"), "x");
        EXPECT_EQ(TempDir::read(path + ".unreadable.3/content/y"), "y");
        EXPECT_EQ(TempDir::read(path + ".unreadable.4"), "second");
        EXPECT_EQ(TempDir::read(path + ".unreadable.5"), "fifth");
        EXPECT_EQ(modeOf(path + ".unreadable.5"), 0600u);
        EXPECT_FALSE(HostFiles::exists(path));

        // Every name taken.
        for (int number = 6; number <= HostFiles::kAsideNames; ++number)
            ASSERT_TRUE(HostFiles::writeAtomic(HostFiles::asideName(path, number), "taken"));
        EXPECT_EQ(HostFiles::keepCopy(path, "lost"), "");
        ASSERT_EQ(symlink(name.c_str(), path.c_str()), 0); // a loop, which cannot be read
        StderrCapture full;
        std::string out, why;
        EXPECT_EQ(HostFiles::read(path, out, HostFiles::kReadLimit, &why), HostFiles::ReadResult::Failed);
        EXPECT_EQ(full.finish(), "File " + path + " cannot be read: Too many levels of symbolic links; it could not "
                                     "be moved aside (" + name + ".unreadable to " + name +
                                     ".unreadable.100 are all taken); left as it is and not written this run\n");
        StderrCapture again;
        EXPECT_EQ(HostFiles::read(path, out, HostFiles::kReadLimit, &why), HostFiles::ReadResult::Failed);
        EXPECT_EQ(again.finish(), "") << "said once per file and run";
        struct stat info;
        EXPECT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "left where it is";
        EXPECT_FALSE(HostFiles::writeAtomic(path, "over it"));
        EXPECT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "not written over";
        EXPECT_EQ(TempDir::read(path + ".unreadable"), "first");
        EXPECT_EQ(TempDir::read(path + ".unreadable.100"), "taken");
        const std::vector<std::string> names = folderNames(documents);
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [&](const std::string& entry) { return entry.rfind(name, 0) == 0; }),
                  1 + HostFiles::kAsideNames)
            << "no temporary file left";
    }
    HostFiles::withoutNoReplaceRename(false);
    HostFiles::setDocumentsFolder(std::string());
}

// A read that fails for a cause of the process says nothing about the file:
// below the documents folder it stays where it is, untouched, with one line,
// and no write replaces it until a read of it works again (a glance, as the
// save archive's copy, holds and lets go nothing); elsewhere it is only a
// failed read.
TEST_F(HostFilesTest, AReadThatFailsForACauseOfTheProcessLeavesTheFileAsItIs)
{
    const std::string documents = dir.file("D");
    ASSERT_TRUE(HostFiles::makeFolders(documents));
    const std::string path = dir.write("D/save.xml", "the player's");
    const std::string outside = dir.write("bundle.xml", "data");
    HostFiles::setDocumentsFolder(documents);
    std::string out = "left over", why;
    StderrCapture log;
    {
        HostFiles::Glance glance;
        EXPECT_EQ(withoutFreeDescriptors([&] { return HostFiles::read(path, out, HostFiles::kReadLimit, &why); }),
                  HostFiles::ReadResult::Unavailable);
    }
    EXPECT_EQ(why, "Too many open files");
    EXPECT_TRUE(HostFiles::writeAtomic(path, "the player's")) << "a glance holds nothing";
    EXPECT_EQ(withoutFreeDescriptors([&] { return HostFiles::read(outside, out, HostFiles::kReadLimit, &why); }),
              HostFiles::ReadResult::Unavailable);
    EXPECT_TRUE(HostFiles::writeAtomic(outside, "data"));
    EXPECT_EQ(withoutFreeDescriptors([&] { return HostFiles::read(path, out, HostFiles::kReadLimit, &why); }),
              HostFiles::ReadResult::Unavailable);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(why, "Too many open files; left as it is and not written this run");
    // Read again as starved: said once.
    EXPECT_EQ(withoutFreeDescriptors([&] { return HostFiles::read(path, out, HostFiles::kReadLimit); }),
              HostFiles::ReadResult::Unavailable);
    std::string error;
    EXPECT_FALSE(HostFiles::writeAtomic(path, "fresh", &error));
    EXPECT_EQ(error, "left as it is this run (its read failed: Too many open files)");
    EXPECT_EQ(TempDir::read(path), "the player's");
    EXPECT_EQ(folderNames(documents), std::vector<std::string>{"save.xml"}) << "nothing moved aside";
    {
        HostFiles::Glance glance;
        EXPECT_TRUE(HostFiles::readAll(path, out));
        EXPECT_FALSE(HostFiles::writeAtomic(path, "fresh")) << "a glance lets nothing go";
    }
    EXPECT_TRUE(HostFiles::readAll(path, out));
    EXPECT_EQ(out, "the player's");
    EXPECT_TRUE(HostFiles::writeAtomic(path, "played on"));
    EXPECT_EQ(log.finish(), "File " + path + " cannot be read now: " + why + "\nFile " + path +
                                " is read again and written from now on\n");
    HostFiles::setDocumentsFolder(std::string());
}

// A file (or a link to nothing) in the place of a folder below the documents
// folder that a writer makes is kept aside once, with one line, and the folder
// made; outside the documents folder it is left alone.
TEST_F(HostFilesTest, AFileInTheFoldersPlaceIsKeptAsideOnce)
{
    const std::string documents = dir.file("D");
    ASSERT_TRUE(HostFiles::makeFolders(documents));
    HostFiles::setDocumentsFolder(documents);
    dir.write("D/host", "a file");
    dir.write("D/host.unreadable", "kept before");
    ASSERT_EQ(symlink("nowhere", dir.file("D/links").c_str()), 0);
    StderrCapture log;
    EXPECT_TRUE(HostFiles::makeFolders(documents + "/host"));
    EXPECT_TRUE(HostFiles::makeFolders(documents + "/host"));
    EXPECT_TRUE(HostFiles::writeAtomic(documents + "/host/a.json", "a"));
    EXPECT_TRUE(HostFiles::makeFolders(documents + "/links/deeper"));
    EXPECT_EQ(log.finish(), "File " + documents + "/host refused: a file, not a folder; kept as host.unreadable.2\n"
                                "File " + documents + "/links refused: a symbolic link, not a folder; kept as "
                                "links.unreadable\n");
    EXPECT_EQ(TempDir::read(documents + "/host.unreadable.2"), "a file");
    EXPECT_EQ(TempDir::read(documents + "/host.unreadable"), "kept before");
    EXPECT_TRUE(HostFiles::isFolder(documents + "/links/deeper"));

    HostFiles::setDocumentsFolder(std::string());
    dir.write("elsewhere", "a file");
    EXPECT_FALSE(HostFiles::makeFolders(dir.file("elsewhere/sub")));
    EXPECT_EQ(TempDir::read(dir.file("elsewhere")), "a file");
}

// What a read says of a file under a memory that runs out: a missing file
// stays missing however the text of its error came (errno taken first), and
// memory that runs out for the read's buffer is the process's, not the
// file's: below the documents folder the file is held as it is, with one
// line, no abort, and a later read that works lets it go.
TEST_F(HostFilesTest, AReadSaysWhyItFailedWhenMemoryRunsOut)
{
    const std::string documents = dir.file("D");
    ASSERT_TRUE(HostFiles::makeFolders(documents));
    HostFiles::setDocumentsFolder(documents);
    const std::string path = dir.write("D/save.xml", "the player's");
    std::string out = "left over", why;
    StderrCapture log;
    for (const std::string& missing : {documents + "/none.xml", dir.file("none.xml")}) {
        SCOPED_TRACE(missing);
        errorTextsRunOut = true;
        const HostFiles::ReadResult result = HostFiles::read(missing, out, HostFiles::kReadLimit, &why);
        errorTextsRunOut = false;
        EXPECT_EQ(result, HostFiles::ReadResult::Missing);
        EXPECT_EQ(why, "No such file or directory");
        EXPECT_FALSE(HeldFiles::held(missing));
        EXPECT_TRUE(HostFiles::writeAtomic(missing, "new"));
    }
    EXPECT_EQ(log.finish(), "");

    for (const std::string& file : {dir.write("bundle.xml", "data"), path}) {
        SCOPED_TRACE(file);
        const bool below = file == path;
        HostFiles::failAllocationsReading(file);
        StderrCapture starved;
        out = "left over";
        EXPECT_EQ(HostFiles::read(file, out, HostFiles::kReadLimit, &why), HostFiles::ReadResult::Unavailable);
        EXPECT_TRUE(out.empty());
        const std::string reason = "Cannot allocate memory";
        EXPECT_EQ(why, below ? reason + "; left as it is and not written this run" : reason);
        EXPECT_EQ(starved.finish(), below ? "File " + file + " cannot be read now: " + why + "\n" : "");
        EXPECT_EQ(HeldFiles::held(file), below);
        EXPECT_EQ(HostFiles::writeAtomic(file, "over it"), !below);
    }
    EXPECT_EQ(TempDir::read(path), "the player's") << "left as it is";
    EXPECT_EQ(folderNames(documents), (std::vector<std::string>{"none.xml", "save.xml"})) << "nothing kept aside";
    StderrCapture again;
    EXPECT_TRUE(HostFiles::readAll(path, out));
    EXPECT_EQ(again.finish(), "File " + path + " is read again and written from now on\n");
    EXPECT_EQ(out, "the player's");
    EXPECT_FALSE(HeldFiles::held(path));
}
