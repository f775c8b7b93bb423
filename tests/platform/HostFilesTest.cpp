#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FolderNames.h"
#include "support/TempDir.h"

namespace {

mode_t modeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class HostFilesTest : public ::testing::Test {
protected:
    void TearDown() override { HostFiles::clearFailingWrites(); }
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
