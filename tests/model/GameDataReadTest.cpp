#include "GameTestSupport.h"

#include "core/JTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

// The files of a folder, by name, with their bytes.
std::map<std::string, std::string> folderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = TempDir::read(entry.path().string());
    return files;
}

} // namespace

// The game file, an episode, an element list or a reaction list that cannot
// be read now while the packages load is no empty file: the device is told of
// that one file, no package is built, and nothing is written or sent (no
// save, no registry, no completion or unlock); the next load that reads them
// builds every package from its save as it was.
TEST_F(FlowTest, PackageDataThatCannotBeReadNowBuildsNothing)
{
    flow().load();
    game("m1").react(pair("Fire", "Water"));
    ASSERT_TRUE(game("m1").findElement("Steam")->isOpened());
    flow().saveUnsavedFiles(true);
    ASSERT_NE(readSave("m1_save.xml").find("\"Steam\""), std::string::npos);

    for (const char* file :
         {"data/zemble_orin.xml", "episodes/m2.xml", "elements/basic.xml", "reactions/basic.xml"}) {
        SCOPED_TRACE(file);
        device_->unavailableData = {file};
        device_->endedFor.clear();
        device_->writes = 0;
        const std::map<std::string, std::string> saved = folderFiles(documents_.path());
        EventRecorder events;
        flow().reload();
        EXPECT_TRUE(flow().getGames().empty());
        ASSERT_EQ(device_->endedFor.size(), 1u);
        EXPECT_EQ(device_->endedFor[0].substr(device_->endedFor[0].size() - std::string(file).size()), file);
        flow().update(JTime::fromMilliseconds(20));
        flow().saveUnsavedFiles(true);
        EXPECT_EQ(device_->writes, 0);
        EXPECT_TRUE(events.events.empty());
        EXPECT_EQ(folderFiles(documents_.path()), saved);

        device_->unavailableData.clear();
        flow().load();
        EXPECT_EQ(flow().getGames().size(), 8u);
        EXPECT_TRUE(game("m1").findElement("Steam")->isOpened());
        EXPECT_FALSE(game("m1").isCompleted());
    }
}
