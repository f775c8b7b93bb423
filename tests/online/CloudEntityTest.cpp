/*
 * Checks the cloud save's wire format as plain text, without sending a request: which files
 * travel, how the archive text becomes numbered properties, how entries and headers are built, and
 * how a downloaded entry is read back. The tests call static functions and compare their results
 * with literals or a stored fixture, so they share no state and can run in any order. Two helpers
 * turn name and content pairs into an in-memory zip and a zip back into its names.
 */
#include "online/CloudEntity.h"
#include "online/TableRequests.h"
#include "resources/MemoryZip.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries)
{
    MemoryZip zip;
    for (const auto& [name, bytes] : entries)
        zip.addFile(name, bytes.data(), static_cast<int32_t>(bytes.size()));
    zip.flush();
    size_t count = 0;
    std::unique_ptr<unsigned char[]> bytes = zip.takeBuffer(&count);
    // The length comes from count, not from a terminator, because zip data holds zero bytes.
    return std::string(reinterpret_cast<const char*>(bytes.get()), count);
}

std::vector<std::string> namesIn(const std::string& archive)
{
    std::vector<std::string> names;
    MemoryZip zip(archive.data(), archive.size());
    // The unpacked bytes are dropped at once; only the names count here, in archive order, until
    // no further entry is returned.
    for (;;) {
        size_t size = 0;
        std::string name;
        if (!zip.readNextFile(&size, &name))
            break;
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST(CloudEntity, TakesSavesButNotThisDevicesOwnFiles)
{
    // Names that start with a dot and the .png are taken in neither mode. The true flag adds
    // config.txt, statistics.xml, notes.txt and feature.xml, and the listing's order is kept.
    const std::vector<std::string> listing = {"a.xml", "b.json", "config.txt", ".xml", "statistics.xml",
                                              ".hidden.json", "notes.txt", "feature.xml", "x.png"};
    EXPECT_EQ(CloudEntity::takenNames(listing, false), (std::vector<std::string>{"a.xml", "b.json"}));
    EXPECT_EQ(CloudEntity::takenNames(listing, true),
              (std::vector<std::string>{"a.xml", "b.json", "config.txt", "statistics.xml", "notes.txt",
                                        "feature.xml"}));
}

TEST(CloudEntity, CutsTheArchiveTextIntoNumberedChunks)
{
    // A text of exactly one chunk must not leave an empty second property behind; one character
    // more opens d:save1. The first chunk carries no number.
    const std::string exact(CloudEntity::kChunkLength, 'A');
    EXPECT_EQ(CloudEntity::chunkProperties(exact), "<d:save>" + exact + "</d:save>");
    EXPECT_EQ(CloudEntity::chunkProperties(exact + "B"), "<d:save>" + exact + "</d:save><d:save1>B</d:save1>");
    EXPECT_EQ(CloudEntity::chunkProperties(""), "");
    // No archive still travels as an empty one.
    const std::string empty = CloudEntity::encodeArchive("");
    // Empty text gives no property at all, so an empty archive must encode to something, and that
    // must fit in the first chunk.
    EXPECT_FALSE(empty.empty());
    EXPECT_EQ(CloudEntity::chunkProperties(empty).find("<d:save1>"), std::string::npos);
}

TEST(CloudEntity, EntryMatchesTheServiceFormat)
{
    // The last argument holds an ampersand, which XML text can't carry raw, so escaping is part of
    // the comparison.
    const std::string address = CloudEntity::resourceAddress("ZembleOrinFacebookSaves", "0", "100200300");
    const std::string properties = CloudEntity::playerProperties(
        "0", "100200300", "2.0", ProgressCounts(12, 3, 0), "UEsFBgAAAAAAAAAAAAAAAAAAAAAAAA==", "Tab & Co");
    EXPECT_EQ(makeAtomEntry("zo.table.cloud.example", address, properties),
              TempDir::read(BuildPaths::fixturesDir() + "/online/cloud_entity.xml"));
    // The debug entry carries the save but none of the progress counts.
    EXPECT_EQ(CloudEntity::debugProperties("d", "dev1", "2.0", "dev1", "QQ=="),
              "<d:PartitionKey>d</d:PartitionKey><d:RowKey>dev1</d:RowKey>"
              "<d:Timestamp m:type=\"Edm.DateTime\">0001-01-01T00:00:00</d:Timestamp><d:version>2.0</d:version>"
              "<d:udid>dev1</d:udid><d:save>QQ==</d:save>");
}

TEST(CloudEntity, HeadersAndDateStayEnglishInAnyLocale)
{
    // Any installed locale other than C shows the fault; without one the
    // format is still checked.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null for a locale that isn't installed and changes nothing, so the loop
    // stops at the first one that took effect.
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr)
            break;
    const std::string date = makeHttpDate(1700000000);
    std::map<std::string, std::string> headers = makeTableHeaders(42, 1700000000);
    std::map<std::string, std::string> bodiless = makeTableHeaders(0, 1700000000);
    // The locale belongs to the whole process, so it is put back before the checks.
    std::setlocale(LC_ALL, before.c_str());

    EXPECT_EQ(date, "Tue, 14 Nov 2023 22:13:20 GMT");
    EXPECT_EQ(headers["x-ms-date"], date);
    EXPECT_EQ(headers["x-ms-version"], "2012-02-12");
    EXPECT_EQ(headers["Content-Type"], "application/atom+xml");
    EXPECT_EQ(headers["Content-Length"], "42");
    EXPECT_EQ(headers.count("Authorization"), 0u);
    // A request without a body drops the length but keeps the type.
    EXPECT_EQ(bodiless.count("Content-Length"), 0u);
    EXPECT_EQ(bodiless.count("Content-Type"), 1u);
}

TEST(CloudEntity, ReadsDownloadedEntries)
{
    const std::string head = "<entry m:etag=\"W/&quot;t1&quot;\"><content><m:properties>";
    const std::string tail = "</m:properties></content></entry>";
    struct Case {
        const char* name;
        std::string body;
        bool hasProgress;
        int mainGame, quests, puzzles;
        bool hasSave;
        std::string save;
    };
    // Chunks are joined up to the first missing number, so save2 after a gap is ignored. A missing
    // quest or puzzle count reads as -1, but without d:progress the whole entry is refused, its
    // save included.
    const Case cases[] = {
        {"full", head + "<d:progress>12</d:progress><d:quests>3</d:quests><d:puzzles>0</d:puzzles>"
                        "<d:save>AB</d:save><d:save1>CD</d:save1>" + tail,
         true, 12, 3, 0, true, "ABCD"},
        {"gap after chunk 0", head + "<d:progress>5</d:progress><d:save>AB</d:save><d:save2>EF</d:save2>" + tail,
         true, 5, -1, -1, true, "AB"},
        {"no save", head + "<d:progress>5</d:progress><d:quests>1</d:quests>" + tail, true, 5, 1, -1, false, ""},
        {"zero progress", head + "<d:progress>0</d:progress><d:save>AB</d:save>" + tail, true, 0, -1, -1, true, "AB"},
        {"no progress", head + "<d:save>AB</d:save>" + tail, false, 0, 0, 0, false, ""},
        {"not xml", "no entry at all", false, 0, 0, 0, false, ""},
        {"empty", "", false, 0, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudEntity::Reply reply = CloudEntity::parseReply(c.body);
        EXPECT_EQ(reply.hasProgress, c.hasProgress);
        EXPECT_EQ(reply.counts.getMainGame(), c.mainGame);
        EXPECT_EQ(reply.counts.getQuests(), c.quests);
        EXPECT_EQ(reply.counts.getPuzzles(), c.puzzles);
        EXPECT_EQ(reply.hasSave, c.hasSave);
        EXPECT_EQ(reply.saveText, c.save);
    }
    // The etag comes back with its entities resolved, ready to be sent in If-Match.
    EXPECT_EQ(CloudEntity::parseReply(cases[0].body).etag, "W/\"t1\"");
}

TEST(CloudEntity, KeysAndRestoredArchivesAreChecked)
{
    // Only digits pass, 1 to 32 of them: the last id here has 32, the longest refused one 33. The
    // id stands between quotes in the row key.
    for (const char* id : {"1", "100200300", "12345678901234567890123456789012"})
        EXPECT_TRUE(CloudEntity::isValidUserId(id)) << id;
    for (const char* id : {"", "1' or '1", "U100", "123456789012345678901234567890123", "12 3", "-1"})
        EXPECT_FALSE(CloudEntity::isValidUserId(id)) << id;

    std::string out;
    EXPECT_TRUE(CloudEntity::filterRestoreArchive(
        zipOf({{"a.xml", "<a/>"}, {"statistics.xml", "<theirs/>"}, {"b.json", "{}"}}), out));
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{"a.xml", "b.json"}));
    // A statistics file is merely left out of the result, but a text file refuses the whole
    // archive.
    EXPECT_FALSE(CloudEntity::filterRestoreArchive(zipOf({{"a.xml", "<a/>"}, {"config.txt", "pin 1"}}), out));
    EXPECT_FALSE(CloudEntity::filterRestoreArchive("not a zip", out));
    EXPECT_FALSE(CloudEntity::filterRestoreArchive("", out));
}
