#include "model/LogicEpisode.h"
#include "model/conditions/ConditionClasses.h"
#include "ModelTestSupport.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class LogicEpisodeTest : public ::testing::Test {
protected:
    void SetUp() override { registerConditionClasses(); }
    ScopedBundleDevice device{modelFixtures()};
};

std::vector<std::string> reactionTexts(const LogicEpisode& episode)
{
    std::vector<std::string> texts;
    for (const LogicReactionInfo& reaction : episode.getReactionList().getReactionSet())
        texts.push_back(reaction.toString());
    return texts;
}

} // namespace

TEST_F(LogicEpisodeTest, ReadsEveryPartOfTheEpisodeFile)
{
    LogicEpisode episode("full");
    episode.load("episodes/full.xml");

    EXPECT_EQ(episode.getName(), "full");
    EXPECT_EQ(episode.getGameType(), "main"); // no "GameType"
    EXPECT_EQ(episode.getLayout(), "Groups");
    EXPECT_EQ(episode.getVersion(), 4);
    EXPECT_EQ(episode.getSpecTotal(), 12);
    EXPECT_EQ(episode.getSaveName(), "full_save.xml");
    // "/elements/basic.xml" is read from the bundle root, not beside the episode.
    EXPECT_EQ(episode.getElementList().getMap().size(), 3u);
    // type "csv": the CSV rows, the two-cell row skipped, the later (Water, Fire) ignored.
    EXPECT_TRUE(episode.getReactionList().isCsv());
    EXPECT_EQ(reactionTexts(episode), std::vector<std::string>{"Fire,Water = Steam"});

    // Start: names that are no elements are dropped; count 3 applies, count 1 does not.
    EXPECT_EQ(episode.getStartElements(), (std::set<std::string>{"Fire", "Lava", "Water"}));
    EXPECT_EQ(episode.getElementList().findElement("Fire")->getCount(), 3);
    EXPECT_EQ(episode.getElementList().findElement("Water")->getCount(), 0);
    EXPECT_EQ(episode.getElementList().findElement("Lava")->getCount(), 0);
    // Reset keeps every non-empty name and applies no count.
    EXPECT_EQ(episode.getResetElements(), (std::set<std::string>{"Nowhere", "Water"}));

    EXPECT_EQ(episode.getNeedArtifacts(), (std::vector<std::string>{"lamp", "book"}));
    // Two "Parameters" blocks merge; a later value replaces, an empty one is skipped.
    EXPECT_EQ(episode.getParameters(),
              (std::map<std::string, std::string>{{"colour", "blue"}, {"size", "7"}, {"speed", "2"}}));
    // "Properties" fill the property map, not the parameters.
    EXPECT_EQ(episode.getString("gameName"), "Full");
    EXPECT_EQ(episode.getString("targetElement"), "Lava");
    EXPECT_FALSE(episode.has("speed"));

    ASSERT_EQ(episode.getConditions().size(), 1u);
    EXPECT_EQ(episode.getConditions().begin()->first, "intro");

    // Flags belong to the game file: construction defaults.
    EXPECT_FALSE(episode.isUnlocked());
    EXPECT_TRUE(episode.canOpen());
    EXPECT_FALSE(episode.isResetNext());
    EXPECT_EQ(episode.getInheritProgress(), "");
}

TEST_F(LogicEpisodeTest, UpperCaseCsvReadsXmlAndMissingFileEmptiesEverything)
{
    LogicEpisode episode("typed");
    episode.load("episodes/typed.xml");
    EXPECT_EQ(episode.getGameType(), "quest");
    EXPECT_FALSE(episode.getReactionList().isCsv());
    EXPECT_EQ(reactionTexts(episode), std::vector<std::string>{"Fire,Fire = Lava"});

    // Reloading the same object from a richer file, then from a missing one.
    episode.load("episodes/full.xml");
    EXPECT_EQ(episode.getConditions().size(), 1u);
    episode.load("episodes/missing.xml");
    EXPECT_EQ(episode.getGameType(), "");
    EXPECT_EQ(episode.getLayout(), "");
    EXPECT_EQ(episode.getSaveName(), "");
    EXPECT_EQ(episode.getVersion(), 0);
    EXPECT_TRUE(episode.getElementList().getMap().empty());
    EXPECT_TRUE(episode.getReactionList().getReactionSet().empty());
    EXPECT_TRUE(episode.getConditions().empty());
    EXPECT_TRUE(episode.getStartElements().empty());
    EXPECT_TRUE(episode.getResetElements().empty());
    EXPECT_TRUE(episode.getParameters().empty());
    EXPECT_TRUE(episode.getProperties().empty());
    EXPECT_TRUE(episode.getNeedArtifacts().empty());
}

TEST(LogicEpisodeSaveName, OnlyPlainFileNamesAreKept)
{
    struct Case {
        const char* save;
        const char* kept; // null: refused with a log line
    };
    const Case cases[] = {
        {"main_game_1.xml", "main_game_1.xml"},
        {"save file-2.dat", "save file-2.dat"},
        {"", ""},
        {"../x.xml", nullptr},
        {"/abs.xml", nullptr},
        {"sub/x.xml", nullptr},
        {"back\\slash.xml", nullptr},
        {"..", nullptr},
        {"a..b", nullptr},
        {"bell\x07.xml", nullptr},
        {"del\x7f.xml", nullptr},
    };
    TempDir dir;
    ScopedBundleDevice device(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        dir.write("episode.xml", std::string("<Episode><Save>") + c.save + "</Save></Episode>");

        LogicEpisode episode("pkg_" + std::to_string(&c - cases));
        StdoutCapture capture;
        episode.load("episode.xml");
        std::string log = capture.finish();
        if (c.kept != nullptr) {
            EXPECT_EQ(episode.getSaveName(), c.kept);
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(episode.getSaveName(), "");
            EXPECT_NE(log.find("package " + episode.getName() + ": save name"), std::string::npos) << log;
        }
    }
}

// A file of an episode that cannot be read now (the episode file, its
// elements, its CSV reactions) is no empty one: the load fails and names that
// file and why; read again, the episode is whole.
TEST_F(LogicEpisodeTest, AFileThatCannotBeReadNowFailsTheLoad)
{
    for (const char* file : {"episodes/full.xml", "elements/basic.xml", "reactions/basic.csv"}) {
        SCOPED_TRACE(file);
        device.device().unavailableData = {file};
        LogicEpisode episode("full");
        UnreadableData unreadable;
        EXPECT_FALSE(episode.load("episodes/full.xml", &unreadable));
        ASSERT_GE(unreadable.path.size(), std::string(file).size());
        EXPECT_EQ(unreadable.path.substr(unreadable.path.size() - std::string(file).size()), file);
        EXPECT_EQ(unreadable.why, "Too many open files");

        device.device().unavailableData.clear();
        EXPECT_TRUE(episode.load("episodes/full.xml"));
        EXPECT_EQ(episode.getElementList().getMap().size(), 3u);
        EXPECT_EQ(reactionTexts(episode), std::vector<std::string>{"Fire,Water = Steam"});
    }
}
