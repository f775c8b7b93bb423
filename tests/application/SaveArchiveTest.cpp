/*
 * Packs the save files of a documents folder into a zip and replaces them from one, checking what
 * is taken, refused and left behind. Good archives come from the application itself and are read
 * back through MemoryZip, while rawZip builds the damaged and unusual ones. The tests that touch
 * files work in a temporary SaveFolder and mostly compare whole snapshots, so a stray file shows
 * as clearly as a changed one. A replace goes through staged .incoming files and a journal, and
 * finishSaveReplace completes or drops what an interrupted one left.
 */
#include "application/Application.h"
#include "platform/host/HostFiles.h"
#include "resources/MemoryZip.h"
#include "support/RawZip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Records the conversion that follows a successful replace instead of running it. A count of 0
// therefore shows that a refused archive did not get that far.
class CountingApplication : public Application {
public:
    int conversions = 0;
    bool lastReplaced = false;
    void convertSaves(bool savesReplaced) override
    {
        ++conversions;
        lastReplaced = savesReplaced;
    }
};

// Every file below the folder (path relative to it) with its bytes.
std::map<std::string, std::string> snapshot(const std::string& root, const std::string& prefix = "")
{
    std::map<std::string, std::string> files;
    std::vector<HostFiles::Entry> entries;
    HostFiles::list(root + "/", entries);
    for (const HostFiles::Entry& entry : entries) {
        std::string path = root + "/" + entry.name;
        if (HostFiles::isFolder(path)) {
            // A folder gets an entry of its own, with a closing slash and no bytes, so that an
            // empty folder left behind also shows in a comparison.
            files[prefix + entry.name + "/"] = "";
            // The recursive call already puts the prefix before each name, so inner.xml in host
            // comes back as "host/inner.xml" and is stored as it is.
            for (auto& [name, bytes] : snapshot(path, prefix + entry.name + "/"))
                files[name] = bytes;
        } else {
            files[prefix + entry.name] = TempDir::read(path);
        }
    }
    return files;
}

// A name that occurs twice in the archive keeps only its last bytes, since the result is a map.
std::map<std::string, std::string> unpack(const unsigned char* bytes, size_t count)
{
    std::map<std::string, std::string> files;
    MemoryZip zip(bytes, count);
    size_t size = 0;
    std::string name;
    // The loop ends at the first null answer. The size is passed on to the string because the
    // bytes may contain zeros.
    while (auto data = zip.readNextFile(&size, &name))
        files[name] = std::string(reinterpret_cast<const char*>(data.get()), size);
    return files;
}

// The saves live in docs, one level below the temporary folder. A file written through ".." then
// lands inside that folder, where a snapshot of the whole of it can show it.
struct SaveFolder {
    TempDir dir;
    CountingApplication application;
    std::string docs;

    SaveFolder()
    {
        docs = dir.file("docs");
        HostFiles::makeFolders(docs);
        dir.write("outside.xml", "outside");
        application.setDocumentsRoot(docs);
    }
    // The name is relative to docs, so one that starts with "../" is written beside that folder.
    void put(const std::string& name, const std::string& bytes) const { dir.write("docs/" + name, bytes); }
    bool unzip(const std::string& archive)
    {
        return application.unzipSaveFolder(reinterpret_cast<const unsigned char*>(archive.data()), archive.size());
    }
};

} // namespace

TEST(SaveArchive, PacksTheSavesAndUnpacksThemByteForByte)
{
    SaveFolder from;
    // The length of 5 is needed because the second byte is zero; without it the string would end
    // after "a".
    const std::string binary("a\0b\xff\n", 5);
    from.put("game.xml", "<game/>");
    from.put("state.json", binary);
    // From here on nothing may be packed: a text file without the text flag, a name that is only
    // an ending, and two files inside folders. The last folder's own name ends in .xml, which must
    // not make it a save.
    from.put("notes.txt", "text");
    from.put(".xml", "dot");
    from.put("host/inner.xml", "nested");
    from.put("host.xml/inside", "a folder whose name ends in .xml");

    size_t count = 0;
    auto bytes = from.application.zipSaveFolder(&count, false);
    ASSERT_NE(bytes, nullptr);
    std::map<std::string, std::string> packed = unpack(bytes.get(), count);
    EXPECT_EQ(packed, (std::map<std::string, std::string>{{"game.xml", "<game/>"}, {"state.json", binary}}));

    SaveFolder to;
    EXPECT_TRUE(to.application.unzipSaveFolder(bytes.get(), count));
    EXPECT_EQ(to.application.conversions, 1);
    EXPECT_TRUE(to.application.lastReplaced);
    // The snapshot equals the packed files exactly, so no staged file and no journal is left after
    // a successful replace.
    EXPECT_EQ(snapshot(to.docs), packed);

    // The given names, in their order; names the archives never hold are left out.
    auto listed = from.application.zipSaveFiles(&count, {"state.json", "missing.xml", "notes.txt", "game.xml"}, false);
    // Two of the four names remain: missing.xml does not exist, and notes.txt is not packed while
    // the text flag is off.
    EXPECT_EQ(unpack(listed.get(), count).size(), 2u);

    // Nothing to pack gives nothing.
    SaveFolder empty;
    EXPECT_EQ(empty.application.zipSaveFolder(&count, true), nullptr);
    // The count still held the size of the previous archive, so the call must set it to 0 as well
    // as return null.
    EXPECT_EQ(count, 0u);
}

TEST(SaveArchive, TextFlagPacksConfigurationWithoutCredentials)
{
    SaveFolder from;
    const std::string config = "music 1\n"
                               "social_net_FaceBookToken abc\n"
                               "  twitterSecret s\n"
                               "oauthVerifier v\n"
                               "social_net_cloud_sas_key k\n"
                               "\n"
                               "lang EN\n";
    from.put("config.txt", config);
    from.put("config_bk.txt", "social_net_FaceBookToken old\nmusic 0\n");
    from.put("log.txt", "social_net_FaceBookToken stays in other text files\n");

    size_t count = 0;
    auto bytes = from.application.zipSaveFolder(&count, true);
    std::map<std::string, std::string> packed = unpack(bytes.get(), count);
    // Four lines with credentials are gone, the indented one among them. The blank line and the
    // ordinary settings keep their order.
    EXPECT_EQ(packed["config.txt"], "music 1\n\nlang EN\n");
    EXPECT_EQ(packed["config_bk.txt"], "music 0\n");
    // Lines are filtered only in the configuration and its backup, so the same key in another text
    // file stays.
    EXPECT_EQ(packed["log.txt"], "social_net_FaceBookToken stays in other text files\n");
    // The files themselves keep everything.
    EXPECT_EQ(TempDir::read(from.docs + "/config.txt"), config);
}

TEST(SaveArchive, RefusesHostileAndDamagedArchivesWithoutWritingAnything)
{
    // Put first in most cases, where it would overwrite a.xml if entries were written as they are
    // read. The old content shows that the whole archive is checked first.
    const RawZipEntry good{"a.xml", "<new/>"};
    std::vector<RawZipEntry> many;
    // Each of these names is acceptable on its own, so only their number can cause the refusal.
    for (int i = 0; i < 513; ++i)
        many.push_back({"s" + std::to_string(i) + ".xml", "x"});
    struct Case {
        const char* what;
        std::vector<RawZipEntry> entries;
    };
    // Most cases add one bad entry to the good one. big.xml holds a single byte but declares one
    // more than the largest size allowed, and the entry with the wrong checksum comes after three
    // sound ones.
    const std::vector<Case> cases = {
        {"parent", {good, {"../x.xml", "x"}}},
        {"absolute", {good, {"/abs.xml", "x"}}},
        {"sub folder", {good, {"sub/y.xml", "x"}}},
        {"backslash", {good, {"a\\b.xml", "x"}}},
        {"wrong kind", {good, {"x.sh", "x"}}},
        {"bare ending", {good, {".xml", "x"}}},
        {"hidden", {good, {".hidden.xml", "x"}}},
        {"the same name twice", {good, {"a.xml", "again"}}},
        {"513 entries", many},
        {"over the entry cap", {good, {"big.xml", "x", false, static_cast<uint32_t>(MemoryZip::kMaxEntrySize + 1)}}},
        {"crc error in the last entry", {good, {"b.xml", "b"}, {"c.xml", "c"}, {"d.xml", "d", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder folder;
        folder.put("a.xml", "<old/>");
        // The snapshot covers the whole temporary folder, outside.xml included, so a write that
        // leaves docs is noticed too.
        std::map<std::string, std::string> before = snapshot(folder.dir.path());
        EXPECT_FALSE(folder.unzip(rawZip(c.entries)));
        EXPECT_EQ(snapshot(folder.dir.path()), before);
        EXPECT_EQ(folder.application.conversions, 0);
    }

    SaveFolder folder;
    const std::string cut = rawZip({good, {"b.xml", "bbbb"}});
    // Half of a valid archive must be refused as a whole, even if its first entry could still be
    // read.
    EXPECT_FALSE(folder.unzip(cut.substr(0, cut.size() / 2)));
    EXPECT_FALSE(folder.unzip("not an archive"));
    EXPECT_FALSE(folder.application.unzipSaveFolder(nullptr, 10));
    EXPECT_TRUE(snapshot(folder.docs).empty());
}

TEST(SaveArchive, FailedStagingLeavesEveryOldSave)
{
    SaveFolder folder;
    folder.put("a.xml", "old a");
    folder.put("b.xml", "old b");
    folder.put("config.txt", "music 1\n");
    std::map<std::string, std::string> before = snapshot(folder.docs);
    // a.xml can be staged but b.xml cannot. The old a.xml may survive this only if no file is
    // moved into place before all of them are staged.
    HostFiles::failWritesTo(folder.docs + "/b.xml.incoming");
    const bool replaced = folder.unzip(rawZip({{"a.xml", "new a"}, {"b.xml", "new b"}, {"config.txt", "music 0\n"}}));
    // The failure set above is not tied to this folder object, so it is cleared before the second
    // attempt and before other tests write files.
    HostFiles::clearFailingWrites();
    EXPECT_FALSE(replaced);
    // Equal snapshots also mean that the staged copy of a.xml was removed.
    EXPECT_EQ(snapshot(folder.docs), before);
    EXPECT_EQ(folder.application.conversions, 0);

    // The same archive replaces everything once the disk takes it; the old
    // configuration becomes its backup.
    EXPECT_TRUE(folder.unzip(rawZip({{"a.xml", "new a"}, {"b.xml", "new b"}, {"config.txt", "music 0\n"}})));
    EXPECT_EQ(snapshot(folder.docs), (std::map<std::string, std::string>{{"a.xml", "new a"},
                                                                           {"b.xml", "new b"},
                                                                           {"config.txt", "music 0\n"},
                                                                           {"config_bk.txt", "music 1\n"}}));
}

TEST(SaveArchive, StartFinishesAnInterruptedReplaceAndDropsStrayStagedFiles)
{
    // Killed after the journal and the first move: the rest is moved over.
    SaveFolder folder;
    // This file was already moved: the journal names it, but it has no .incoming file any more.
    // That must not stop the rest.
    folder.put("a.xml", "new a");
    folder.put("config.txt", "music 1\n");
    folder.put("config.txt.incoming", "music 0\n");
    folder.put("c.json.incoming", "new c");
    // The journal holds one name per line. The last line points outside the folder and must be
    // passed over, although the next line puts a staged file there to tempt it.
    folder.put(Application::kSaveReplaceJournal, "a.xml\nconfig.txt\nc.json\n../evil.xml\n");
    folder.put("../evil.xml.incoming", "outside");
    folder.application.finishSaveReplace();
    // The journal is not in the expected list, so it has to be removed once the moves are done.
    // The replaced configuration becomes the backup, as in a normal replace.
    EXPECT_EQ(snapshot(folder.docs), (std::map<std::string, std::string>{{"a.xml", "new a"},
                                                                           {"c.json", "new c"},
                                                                           {"config.txt", "music 0\n"},
                                                                           {"config_bk.txt", "music 1\n"}}));
    EXPECT_TRUE(HostFiles::exists(folder.dir.file("evil.xml.incoming")));

    // Killed before the journal: the staged files go, the saves stay.
    SaveFolder early;
    early.put("b.xml", "old b");
    early.put("b.xml.incoming", "new b");
    // Half-written files carry one more ending after .incoming or after the journal's name, and
    // these have to go as well.
    early.put("a.xml.incoming.Ab12Cd", "half");
    early.put("save_replace.journal.Xy34Zw", "half");
    early.application.finishSaveReplace();
    EXPECT_EQ(snapshot(early.docs), (std::map<std::string, std::string>{{"b.xml", "old b"}}));
}

TEST(SaveArchive, AcceptsEveryNameItPacks)
{
    for (const char* name : {"a.xml", "save.json", "config.txt", "x.y.xml", "game_1-2.xml"})
        EXPECT_TRUE(Application::isSaveArchiveName(name)) << name;
    // Refusing "a.xml.incoming" keeps staged files from being taken for saves.
    for (const char* name : {"", ".xml", ".json", "a.xm", ".a.xml", "a/b.xml", "a\\b.xml", "x.sh", "a.xml.incoming"})
        EXPECT_FALSE(Application::isSaveArchiveName(name)) << name;
    // The seven bytes include a zero after "a". With the length given, the whole name is tested
    // and not just its first letter.
    EXPECT_FALSE(Application::isSaveArchiveName(std::string("a\0b.xml", 7)));
}
