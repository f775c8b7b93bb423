// A restore from the cloud killed at any moment: after the next start's
// recovery the documents folder holds every old save or every new one, never
// a mix, and no staged or journal file is left behind.
#include "application/Application.h"
#include "platform/host/HostFiles.h"
#include "support/KilledChild.h"
#include "support/RawZip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The replace alone: the conversion that follows it is not what is checked.
class RestoreOnlyApplication : public Application {
public:
    void convertSaves(bool) override {}
};

std::map<std::string, std::string> restoreSnapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = TempDir::read(entry.path().string());
    return files;
}

} // namespace

TEST(CloudRestoreSurvive, AKillDuringTheReplaceLeavesAllOldOrAllNew)
{
    std::map<std::string, std::string> oldSaves, newSaves;
    std::vector<RawZipEntry> entries;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "save_" + std::to_string(i) + ".xml";
        oldSaves[name] = "<old n=\"" + std::to_string(i) + "\"/>";
        newSaves[name] = "<new n=\"" + std::to_string(i) + "\"/>" + std::string(2000, 'x');
        entries.push_back({name, newSaves[name]});
    }
    const std::string archive = rawZip(entries);

    auto restoreKilledAfter = [&](const std::string& docs, long micros) {
        return runChildKilledAfter(
            [&] {
                RestoreOnlyApplication application;
                application.setDocumentsRoot(docs);
                return application.unzipSaveFolder(reinterpret_cast<const unsigned char*>(archive.data()),
                                                   archive.size());
            },
            micros);
    };
    auto oldFolder = [&](const TempDir& dir) {
        const std::string docs = dir.file("docs");
        HostFiles::makeFolders(docs);
        for (const auto& [name, bytes] : oldSaves)
            dir.write("docs/" + name, bytes);
        return docs;
    };

    TempDir whole;
    const long duration = restoreKilledAfter(oldFolder(whole), -1);
    ASSERT_EQ(restoreSnapshot(whole.file("docs")), newSaves);

    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
        SCOPED_TRACE(sixteenth);
        TempDir dir;
        const std::string docs = oldFolder(dir);
        restoreKilledAfter(docs, duration * sixteenth / 16);
        // The next start.
        RestoreOnlyApplication application;
        application.setDocumentsRoot(docs);
        application.finishSaveReplace();
        const std::map<std::string, std::string> after = restoreSnapshot(docs);
        EXPECT_TRUE(after == oldSaves || after == newSaves);
    }
}
