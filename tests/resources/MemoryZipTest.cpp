/*
 * Checks MemoryZip as writer and as reader, against itself, the zip and unzip command-line tools,
 * and fixture archives. pack() feeds entries to a writer and takes out the finished bytes;
 * unpack() reads such bytes until nothing more comes, and the tests compare the resulting lists of
 * Entry. The tests that call run() need a shell with zip and unzip installed.
 */
#include "resources/MemoryZip.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer runtime: the bytes its allocator has mapped.
extern "C" size_t __sanitizer_get_heap_size();
#endif

namespace {

struct Entry {
    std::string name;
    std::string data;
};

// The length is passed explicitly because zip data holds zero bytes. A null buffer, which a second
// take gives, becomes an empty string.
std::string takeArchive(MemoryZip& zip)
{
    size_t count = 0;
    std::unique_ptr<unsigned char[]> bytes = zip.takeBuffer(&count);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), count) : std::string();
}

std::string pack(const std::vector<Entry>& entries)
{
    MemoryZip zip;
    for (const Entry& entry : entries)
        EXPECT_TRUE(zip.addFile(entry.name, entry.data.data(), static_cast<int32_t>(entry.data.size())));
    zip.flush();
    return takeArchive(zip);
}

// A null buffer ends the loop, not a zero count: an empty file such as empty.json comes back as a
// non-null buffer with count 0 and must still be listed.
std::vector<Entry> unpack(const std::string& archive)
{
    MemoryZip zip(archive.data(), archive.size());
    std::vector<Entry> entries;
    while (true) {
        size_t count = 0;
        std::string name;
        std::unique_ptr<unsigned char[]> bytes = zip.readNextFile(&count, &name);
        if (!bytes)
            break;
        entries.push_back({name, std::string(reinterpret_cast<const char*>(bytes.get()), count)});
    }
    // Holds whether the loop ended after the last entry or at a refused one, so a refusal has to
    // close the reader as well.
    EXPECT_TRUE(zip.isClosed());
    return entries;
}

// A non-zero exit status adds a last line "(failed)", so one string carries both the output and
// the result. Quiet commands can therefore be compared with an empty string.
std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        if (pclose(pipe) != 0)
            output += "\n(failed)";
    }
    return output;
}

std::string readZipFixture(const std::string& name)
{
    return TempDir::read(BuildPaths::fixturesDir() + "/transfer/" + name);
}

const std::vector<Entry> kThreeFiles = {
    {"progress.xml", std::string(20000, 'x') + "<a/>"},
    {"empty.json", ""},
    {"binary.dat", std::string("\0\1\2\0zip", 7)},
};

} // namespace

TEST(MemoryZip, WrittenArchivePassesUnzipAndReadsBackInOrder)
{
    std::string archive = pack(kThreeFiles);
    TempDir dir;
    std::string path = dir.write("a.zip", archive);
    // unzip -t unpacks the entries and checks their CRCs. The second, more talkative run happens
    // only if the expectation fails.
    EXPECT_EQ(run("unzip -tq " + path).find("(failed)"), std::string::npos) << run("unzip -t " + path);
    std::string listing = run("unzip -Z1 " + path);
    EXPECT_EQ(listing, "progress.xml\nempty.json\nbinary.dat\n");

    std::vector<Entry> back = unpack(archive);
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].name, kThreeFiles[i].name);
        EXPECT_EQ(back[i].data, kThreeFiles[i].data);
    }
}

TEST(MemoryZip, EmptyWriterAndSecondTake)
{
    MemoryZip zip;
    // No flush() comes first, so takeBuffer() has to finish the archive itself. An end record
    // without a comment is 22 bytes: a 4-byte signature and 18 bytes of fields.
    std::string archive = takeArchive(zip);
    ASSERT_EQ(archive.size(), 22u);  // the end record alone
    EXPECT_EQ(archive.substr(0, 4), "PK\x05\x06");
    size_t count = 99;
    EXPECT_EQ(zip.takeBuffer(&count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(zip.addFile("late.xml", "x", 1));

    MemoryZip reader(archive.data(), archive.size());
    EXPECT_TRUE(reader.isClosed());
}

TEST(MemoryZip, ReadsArchivesMadeByZip)
{
    TempDir dir;
    dir.write("in/one.xml", "<one/>");
    dir.write("in/two.txt", std::string(100000, 'q'));
    dir.write("in/three.json", "");
    ASSERT_EQ(run("cd " + dir.file("in") + " && zip -q ../z.zip one.xml two.txt three.json"), "");
    std::vector<Entry> back = unpack(TempDir::read(dir.file("z.zip")));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].name, "one.xml");
    EXPECT_EQ(back[0].data, "<one/>");
    EXPECT_EQ(back[1].data, std::string(100000, 'q'));
    EXPECT_EQ(back[2].name, "three.json");
    EXPECT_EQ(back[2].data, "");
}

TEST(MemoryZip, RandomBytesGiveAClosedReader)
{
    // The fixed seed gives the same noise at each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    MemoryZip zip(noise.data(), noise.size());
    EXPECT_TRUE(zip.isClosed());
    size_t count = 0;
    std::string name;
    EXPECT_EQ(zip.readNextFile(&count, &name), nullptr);

    MemoryZip nothing(nullptr, 0);
    EXPECT_TRUE(nothing.isClosed());
}

TEST(MemoryZip, DamagedEntryIsNotHandedOut)
{
    // Stored entries, so that only the CRC can notice the flipped byte.
    TempDir dir;
    dir.write("in/a.xml", "first entry");
    dir.write("in/b.xml", "second entry, damaged");
    dir.write("in/c.xml", "third entry");
    ASSERT_EQ(run("cd " + dir.file("in") + " && zip -q -0 ../z.zip a.xml b.xml c.xml"), "");
    std::string archive = TempDir::read(dir.file("z.zip"));
    size_t at = archive.find("damaged");
    ASSERT_NE(at, std::string::npos);
    // Turns 'd' (0x64) into 'D' (0x44) and leaves the archive's lengths and offsets as they were.
    archive[at] ^= 0x20;

    std::vector<Entry> back = unpack(archive);
    // c.xml is intact but is not returned either: reading stops at the damaged entry, and only
    // what came before it is kept.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "a.xml");
}

TEST(MemoryZip, UnsafeNamesAreRefusedBothWays)
{
    struct Case {
        std::string name;
        std::string fixture;
    };
    const Case cases[] = {
        {"../x", "name_dotdot.zip"},
        {"/abs", "name_absolute.zip"},
        {"a\\b", "name_backslash.zip"},
        {"", "name_empty.zip"},
    };
    for (const Case& c : cases) {
        MemoryZip writer;
        EXPECT_FALSE(writer.addFile(c.name, "x", 1)) << c.name;
        // A refused name must leave the writer usable for the next entry.
        EXPECT_TRUE(writer.addFile("fine/x.xml", "x", 1));
        EXPECT_TRUE(unpack(readZipFixture(c.fixture)).empty()) << c.fixture;
    }
    EXPECT_FALSE(MemoryZip::isSafeEntryName(std::string(256, 'n')));
    EXPECT_TRUE(MemoryZip::isSafeEntryName(std::string(255, 'n')));
    EXPECT_FALSE(MemoryZip::isSafeEntryName(std::string("a\0b", 3)));
    // Only a whole component ".." is refused; "..b" and "c.." merely contain the dots.
    EXPECT_FALSE(MemoryZip::isSafeEntryName("a/../b"));
    EXPECT_TRUE(MemoryZip::isSafeEntryName("a/..b/c.."));
}

TEST(MemoryZip, HugeSizeClaimIsRefusedWithoutAllocating)
{
    std::string archive = readZipFixture("size_4gib.zip");
    ASSERT_FALSE(archive.empty());
#if defined(__SANITIZE_ADDRESS__)
    // The growth allowed below is 16 << 20 = 16777216 bytes, so a buffer of several gigabytes
    // would go past it.
    size_t before = __sanitizer_get_heap_size();
#endif
    EXPECT_TRUE(unpack(archive).empty());
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(__sanitizer_get_heap_size() - before, size_t{16} << 20);
#endif
}

TEST(MemoryZip, LiveArchivesKeepSeparateBytes)
{
    auto first = std::make_unique<MemoryZip>();
    auto second = std::make_unique<MemoryZip>();
    first.reset();  // its slot is free again while the second lives
    MemoryZip third;
    ASSERT_TRUE(second->addFile("second.xml", "2", 1));
    ASSERT_TRUE(third.addFile("third.xml", "3", 1));
    ASSERT_TRUE(second->addFile("second.json", "22", 2));
    std::vector<Entry> fromSecond = unpack(takeArchive(*second));
    std::vector<Entry> fromThird = unpack(takeArchive(third));
    ASSERT_EQ(fromSecond.size(), 2u);
    EXPECT_EQ(fromSecond[1].data, "22");
    ASSERT_EQ(fromThird.size(), 1u);
    EXPECT_EQ(fromThird[0].name, "third.xml");
}
