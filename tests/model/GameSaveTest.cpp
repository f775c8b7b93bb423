#include "GameTestSupport.h"

#include "core/HeldFiles.h"
#include "core/WriteRetry.h"
#include "model/LogicCondition.h"
#include "model/LogicEpisode.h"
#include "support/StdoutCapture.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

unsigned long long gGameSaveClockMs = 7000000;

unsigned long long gameSaveClock()
{
    return gGameSaveClockMs;
}

class GameSaveTest : public StateTest {
protected:
    // Puts a fixture save in place of the package's save file.
    void placeSave(const std::string& fixture, const std::string& file = "first_save.xml")
    {
        writeSave(file, TempDir::read(stateSaves() + "/" + fixture));
    }

    // A game of the bundle's package on its own, loaded from its save file.
    std::unique_ptr<Game> loadAlone(const std::string& package, bool kidsSafe = false)
    {
        if (logic_.getPackageNames().empty())
            logic_.load(application_.getDataPath(GameFlow::kGameFile));
        auto game = std::make_unique<Game>();
        game->init(logic_.getEpisode(package));
        game->setKidsSafe(kidsSafe);
        game->load(Game::LOAD_OPEN);
        return game;
    }

    LogicGame logic_;
};

// Everything of a game that its save file carries, as one comparable text.
std::string snapshot(Game& game)
{
    std::ostringstream out;
    for (const auto& [name, element] : game.getOpenedElements())
        out << "element " << name << " " << element->getCount() << " " << element->getInitial() << " "
            << element->getGhostTime() << "\n";
    for (const LogicReactionInfo& reaction : game.getLastReactions())
        out << "last " << reaction.toString() << " @" << reaction.getTime() << "\n";
    for (const Game::ReactionInfo& reaction : game.getMadeReactions())
        out << "made " << reaction.toString() << " x" << reaction.getUseCount() << "\n";
    for (const auto& [key, value] : game.getProperties())
        out << "property " << key << "=" << value << "\n";
    for (const auto& [id, condition] : game.getEpisode()->getConditions())
        out << "condition " << id << " " << condition->isCompleted() << "\n";
    out << "remembered " << game.getRememberedElement() << "\n";
    out << "completed " << game.isCompleted() << " unlocked " << game.isUnlocked() << " can open "
        << game.canBeOpened() << "\n";
    return out.str();
}

} // namespace

TEST_F(GameSaveTest, RoundTripGivesTheSameState)
{
    Game& game = loadGame("second");
    game.react(pair("Fire", "Water"));
    game.react(pair("Water", "Water"));
    GameClock::fix(kNow + 30);
    game.react(pair("Fire", "Water"));
    game.openElement("Cloud", 0, false);
    game.setGhostTime("Sea", kNow + 900);
    game.set("userData", "score = 7;");
    game.getEpisode()->getConditions().at("intro")->setCompleted();
    game.setCanOpened(true);
    game.setUnlocked(true);
    game.setCompleted(true);
    const std::string before = snapshot(game);

    // The conditions live in the episode: forget their state before reading.
    resetConditions(game.getEpisode()->getConditions(), false);
    // Marks are recomputed, never read.
    std::string text = readSave("second_save.xml");
    for (size_t at = text.find("<Final>1</Final>"); at != std::string::npos; at = text.find("<Final>1</Final>"))
        text.replace(at, 16, "<Final>0</Final>");
    writeSave("second_save.xml", text);

    Game fresh;
    fresh.init(game.getEpisode());
    fresh.load(Game::LOAD_OPEN);
    EXPECT_EQ(snapshot(fresh), before);
    EXPECT_EQ(fresh.getUserDataScore(), 7);
    EXPECT_TRUE(fresh.findElement("Cloud")->isFinal());
    EXPECT_EQ(fresh.getRememberedElement(), "Cloud");
    EXPECT_EQ(fresh.getGhostList().size(), 1u);

    SaveView save(readSave("second_save.xml"));
    EXPECT_EQ(save.root()->Attribute("version"), std::string("1.2.3"));
    EXPECT_EQ(save.root()->FirstChildElement("Unlocked")->Attribute("value"), std::string("1"));
    EXPECT_EQ(save.attr("Sea", "ghost_time"), std::to_string(kNow + 900));
    EXPECT_EQ(save.reactions("LastReactions")[1].time, std::to_string(kNow));
    EXPECT_EQ(save.reactions("LastReactions")[2].time, std::to_string(kNow + 30));
}

TEST_F(GameSaveTest, WritesTheSaveFormat)
{
    Game& game = loadGame("first");
    game.react(pair("Air", "Fire"));
    const std::string text = readSave("first_save.xml");
    // One tab per level, no declaration, attributes and children in order.
    EXPECT_EQ(text.rfind("<Save completed=\"0\" save_version=\"-1\" episode_version=\"0\" version=\"1.2.3\">\n", 0),
              0u)
        << text;
    EXPECT_NE(text.find("\t<ElementList>\n\t\t<Element ghost_time=\"0\" count=\"1\" initial=\"1\" name=\"Air\" "
                        "tags=\"\" jsondata=\"\">\n\t\t\t<Final>0</Final>\n\t\t\t<HasPair>1</HasPair>\n"
                        "\t\t\t<Adult>0</Adult>\n\t\t\t<Quest>0</Quest>\n\t\t\t<AsLast>0</AsLast>\n"
                        "\t\t\t<Group>Basic</Group>\n\t\t</Element>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\t<AllReactions>\n\t\t<Reaction count=\"1\">\n\t\t\t<Source>\n"
                        "\t\t\t\t<Element name=\"Air\" />\n\t\t\t\t<Element name=\"Fire\" />\n\t\t\t</Source>\n"
                        "\t\t\t<Result>\n\t\t\t\t<Element name=\"Energy\" />\n\t\t\t</Result>\n"
                        "\t\t</Reaction>\n\t</AllReactions>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\t<Actions>\n\t\t<Condition id=\"intro\">"), std::string::npos) << text;
    EXPECT_EQ(text.find("Rememeber"), std::string::npos);
    EXPECT_NE(text.find("\t<Unlocked value=\"0\" />\n\t<CanOpened value=\"0\" />\n"), std::string::npos) << text;
}

TEST_F(GameSaveTest, ReadsLooseSaves)
{
    struct Case {
        const char* fixture;
        bool kidsSafe;
        std::function<void(Game&)> check;
    };
    const Case cases[] = {
        {"loose_numbers.xml", false,
         [](Game& game) {
             EXPECT_EQ(game.getRememberedElement(), "");
             const Game::MadeReactionSet& made = game.getMadeReactions();
             ASSERT_EQ(made.size(), 2u) << "a made reaction of no episode reaction is dropped";
             EXPECT_EQ(made.find(pair("Fire", "Water"))->getUseCount(), 0);
             EXPECT_EQ(made.find(pair("Water", "Water"))->getUseCount(), 1);
             EXPECT_EQ(game.findElement("Steam")->getGhostTime(), 0);
             EXPECT_TRUE(game.getGhostList().empty());
             EXPECT_EQ(game.findElement("Sea")->getCount(), 1);
             // Too few opened: start and reset elements open as well.
             EXPECT_TRUE(game.findElement("Fire")->isOpened());
             EXPECT_TRUE(game.findElement("Energy")->isOpened());
         }},
        {"ghost_2100.xml", false,
         [this](Game& game) {
             EXPECT_EQ(game.findElement("Steam")->getGhostTime(), 4102444800);
             EXPECT_EQ(game.getGhostList().begin()->first, 4102444800);
             EXPECT_EQ(game.findElement("Steam")->getCount(), 2);
             EXPECT_EQ(SaveView(readSave("first_save.xml")).attr("Steam", "ghost_time"), "4102444800");
         }},
        {"adult_made.xml", true,
         [this](Game& game) {
             ASSERT_EQ(game.getMadeReactions().size(), 1u);
             EXPECT_EQ(game.getMadeReactions().begin()->getUseCount(), 2);
             EXPECT_TRUE(game.findReactionResult(pair("Energy", "Water")).isEmpty());
             EXPECT_EQ(game.getRememberedElement(), "Cloud");
             game.react(pair("Fire", "Water"));
             auto made = SaveView(readSave("first_save.xml")).reactions("AllReactions");
             ASSERT_EQ(made.size(), 2u);
             EXPECT_EQ(made[0].sources, "Energy,Water");
             EXPECT_EQ(made[0].count, "2");
             game.setKidsSafe(false);
             EXPECT_EQ(game.findReactionResult(pair("Energy", "Water")).toString(), "Beer");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        placeSave(c.fixture);
        c.check(*loadAlone("first", c.kidsSafe));
    }
}

TEST_F(GameSaveTest, LongLastReactionListIsReadWholeAndTrimmedByTheNextReaction)
{
    std::string text = "<Save save_version=\"2\"><LastReactions>";
    for (int i = 0; i < 150; ++i)
        text += "<Reaction><Source><Element name=\"Fire\"/><Element name=\"Water\"/></Source>"
                "<Result><Element name=\"Steam\"/></Result><Time>" +
                std::to_string(1000 + i) + "</Time></Reaction>";
    writeSave("first_save.xml", text + "</LastReactions></Save>");
    Game& game = loadGame("first");
    ASSERT_EQ(game.getLastReactions().size(), 150u);
    EXPECT_EQ(game.getLastReactions().back().getTime(), 1149);
    game.react(pair("Earth", "Fire"));
    ASSERT_EQ(game.getLastReactions().size(), 100u);
    EXPECT_EQ(game.getLastReactions().front().getTime(), 1051);
    EXPECT_EQ(game.getLastReactions().back().getSources().toString(), "Earth,Fire");
}

TEST_F(GameSaveTest, UnreadableSaveIsKeptAside)
{
    const std::string kept = savePath("first_save.xml.unreadable");
    // Each kept beside the copies kept before, none replaced.
    const struct {
        std::string garbage;
        std::string kept;
    } rows[] = {{"garbage", kept}, {"<Other completed=\"1\"/>", kept + ".2"}};
    for (const auto& [garbage, keptAs] : rows) {
        SCOPED_TRACE(garbage);
        writeSave("first_save.xml", garbage);
        StdoutCapture capture;
        std::unique_ptr<Game> game = loadAlone("first");
        std::string log = capture.finish();
        EXPECT_NE(log.find("kept as " + keptAs + ","), std::string::npos) << log;
        EXPECT_EQ(TempDir::read(keptAs), garbage);
        EXPECT_EQ(TempDir::read(kept), "garbage");
        // The package starts again from its start elements.
        EXPECT_EQ(game->getOpenedElements().size(), 4u);
        EXPECT_FALSE(game->isCompleted());
        EXPECT_EQ(SaveView(readSave("first_save.xml")).elementNames(),
                  (std::vector<std::string>{"Air", "Earth", "Fire", "Water"}));
    }

    // A missing file is normal: nothing kept, nothing logged.
    std::filesystem::remove(kept);
    std::filesystem::remove(kept + ".2");
    std::filesystem::remove(savePath("first_save.xml"));
    StdoutCapture capture;
    loadAlone("first");
    EXPECT_EQ(capture.finish().find("unreadable"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(kept));
}

// A package loaded in this run whose save is gone (deleted with its folder),
// or no save document any more, when it loads again (as it does when it
// becomes current, or is entered again): it goes on from the state it holds,
// never as a new package, and its save holds that state again.
TEST_F(GameSaveTest, ASaveGoneWhileThePackageIsLoadedIsWrittenAgainFromMemory)
{
    const struct {
        const char* name;
        int mode;
        bool damaged;
    } rows[] = {
        {"gone, loaded again", Game::LOAD_OPEN, false},
        {"gone, entered again", Game::LOAD_REENTER, false},
        {"damaged, loaded again", Game::LOAD_OPEN, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Game> game = loadAlone("first");
        game->react(pair("Fire", "Water"));
        game->react(pair("Water", "Water"));
        const std::string before = snapshot(*game);
        if (row.damaged)
            writeSave("first_save.xml", "garbage");
        else
            std::filesystem::remove(savePath("first_save.xml"));
        StdoutCapture capture;
        game->load(row.mode);
        if (row.mode == Game::LOAD_REENTER)
            game->saveToFile(); // its caller's save
        const std::string log = capture.finish();
        EXPECT_EQ(snapshot(*game), before);
        SaveView save(readSave("first_save.xml"));
        EXPECT_NE(save.element("Steam"), nullptr);
        EXPECT_NE(save.element("Sea"), nullptr);
        EXPECT_NE(log.find("goes on from memory"), std::string::npos) << log;
        std::filesystem::remove(savePath("first_save.xml"));
        std::filesystem::remove(savePath("first_save.xml.unreadable"));
    }
}

// A package that keeps no save file loads again from what it holds, without
// a word of a save that is gone: it has none.
TEST_F(GameSaveTest, APackageWithoutASaveFileLoadsAgainWithoutALine)
{
    std::unique_ptr<Game> game = loadAlone("unsaved");
    game->react(pair("Fire", "Water"));
    StdoutCapture capture;
    game->load(Game::LOAD_OPEN);
    game->load(Game::LOAD_REENTER);
    EXPECT_EQ(capture.finish(), "");
    EXPECT_TRUE(game->findElement("Steam")->isOpened());
}

// A save whose read fails for a cause of the process is left as it is: a
// package that starts without it never writes its fresh state over it, and
// takes the save's state once a later load reads it; a package that holds the
// player's state already goes on from it and writes it over the save.
TEST_F(GameSaveTest, ASaveThatCannotBeReadNowIsNotWrittenOverWithAFreshPackage)
{
    const std::string path = savePath("first_save.xml");
    {
        std::unique_ptr<Game> played = loadAlone("first");
        played->react(pair("Fire", "Water"));
    }
    const std::string saved = readSave("first_save.xml");
    ASSERT_NE(SaveView(saved).element("Steam"), nullptr);

    device_->starved.insert(path);
    std::unique_ptr<Game> game = loadAlone("first");
    EXPECT_EQ(game->getOpenedElements().size(), 4u) << "starts without it";
    game->react(pair("Water", "Water"));
    game->saveToFile();
    EXPECT_EQ(readSave("first_save.xml"), saved) << "not written over";
    game->load(Game::LOAD_OPEN);
    EXPECT_EQ(readSave("first_save.xml"), saved) << "still not";

    device_->starved.clear();
    game->load(Game::LOAD_OPEN);
    EXPECT_TRUE(game->findElement("Steam")->isOpened()) << "the save's state, read once it can be";
    EXPECT_FALSE(HeldFiles::held(path));

    // Holding the player's state, the package writes it over the save.
    game->react(pair("Water", "Water"));
    device_->starved.insert(path);
    game->load(Game::LOAD_OPEN);
    EXPECT_TRUE(game->findElement("Sea")->isOpened());
    EXPECT_FALSE(HeldFiles::held(path));
    device_->starved.clear();
    SaveView save(readSave("first_save.xml"));
    EXPECT_NE(save.element("Steam"), nullptr);
    EXPECT_NE(save.element("Sea"), nullptr);
}

TEST_F(GameSaveTest, FailedWriteIsLoggedAndTheNextChangeWritesAgain)
{
    Game& game = loadGame("first");
    device_->failWrites = true;
    StdoutCapture capture;
    game.react(pair("Fire", "Water"));
    std::string log = capture.finish();
    EXPECT_NE(log.find(savePath("first_save.xml")), std::string::npos) << log;
    EXPECT_TRUE(game.findElement("Steam")->isOpened());
    EXPECT_EQ(SaveView(readSave("first_save.xml")).element("Steam"), nullptr);

    device_->failWrites = false;
    game.react(pair("Water", "Water"));
    SaveView save(readSave("first_save.xml"));
    EXPECT_NE(save.element("Steam"), nullptr);
    EXPECT_NE(save.element("Sea"), nullptr);
}

// Without a change after the failure, the package writes its save again once
// the pause after the failure is over; the failure is logged once.
TEST_F(GameSaveTest, FailedWriteIsWrittenAgainAfterAPause)
{
    Game& game = loadGame("first");
    ofSetSystemTimeSource(&gameSaveClock);
    device_->failWrites = true;
    StdoutCapture capture;
    game.react(pair("Fire", "Water"));
    game.react(pair("Water", "Water"));
    device_->failWrites = false;
    gGameSaveClockMs += WriteRetry::kPauseMs - 1;
    game.saveIfUnsaved();
    EXPECT_EQ(SaveView(readSave("first_save.xml")).element("Steam"), nullptr) << "still in the pause";
    gGameSaveClockMs += 1;
    game.saveIfUnsaved();
    ofSetSystemTimeSource(nullptr);
    const std::string log = capture.finish();
    SaveView save(readSave("first_save.xml"));
    EXPECT_NE(save.element("Steam"), nullptr);
    EXPECT_NE(save.element("Sea"), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log; // failing, then written again
}

TEST_F(GameSaveTest, VersionsAndConversion)
{
    flow().load();
    // Every package with a save name has its file; the refused name writes none.
    // The discovered-element registry writes its two files beside them.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(documents_.path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"first_save.xml", "opened_elements_save.xml",
                                               "quest_opened_elements_save.xml", "quest_save.xml",
                                               "second_save.xml", "versioned_save.xml"}));
    EXPECT_EQ(flow().getGame("unsaved")->getSavePath(), "");

    // A new package of episode version 3: converted by the default converter.
    Game& versioned = *flow().getGame("versioned");
    EXPECT_EQ(versioned.getEpisodeVersion(), 3);
    for (const char* name : {"Fire", "Water"}) {
        EXPECT_TRUE(versioned.findElement(name)->isOpened()) << name;
        EXPECT_EQ(versioned.findElement(name)->getInitial(), 1) << name;
    }
    EXPECT_EQ(SaveView(readSave("versioned_save.xml")).root()->Attribute("episode_version"), std::string("3"));

    // The file of a new package says -1, read again at every call.
    Game& first = *flow().getGame("first");
    EXPECT_EQ(first.getSaveVersion(), -1);
    EXPECT_EQ(first.getProgress(true, true), Game::Progress(0, 1));
    first.setSaveVersion(2);
    EXPECT_EQ(first.getSaveVersion(), 2);
    first.resetSaveVersion();
    EXPECT_EQ(first.getSaveVersion(), -1);

    // Without a file: 2.
    std::filesystem::remove(savePath("first_save.xml"));
    Game fresh;
    fresh.init(first.getEpisode());
    EXPECT_EQ(fresh.getSaveVersion(), 2);
}
