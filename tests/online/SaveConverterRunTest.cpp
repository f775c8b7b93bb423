// The converters over a fixture game: old configurations of both lines, the
// package save versions with inheritance, and the winter packages.
#include "application/Application.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/KeyValueRecord.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "online/SaveConverterCommon.h"
#include "online/ZOSaveConverter.h"
#include "shop/CommodityOverride.h"
#include "support/BuildPaths.h"
#include "support/FixedGood.h"
#include "support/KilledChild.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A good that keeps what was added to its free and paid parts.
class RecordingGood : public FixedGood {
public:
    explicit RecordingGood(const std::string& name) : FixedGood(0, name) {}
    void add(uint64_t amount, bool paid) override { (paid ? paidAdded : freeAdded) += amount; }
    uint64_t freeAdded = 0;
    uint64_t paidAdded = 0;
};

// Every file of a folder by name with its bytes, without the element marks
// ("Final", "HasPair"): the game model works those out again at each load.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::string text = TempDir::read(entry.path().string());
        for (const char* mark : {"<HasPair>", "<Final>"})
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
                text.erase(at, text.find('\n', at) - at);
        files[fs::relative(entry.path(), folder).string()] = text;
    }
    return files;
}

// The parsed save file of a package.
class Save {
public:
    explicit Save(const std::string& text) { document_.Parse(text.c_str()); }
    const TiXmlElement* root() const { return document_.RootElement(); }
    std::string attr(const char* name) const
    {
        const char* value = root() != nullptr ? root()->Attribute(name) : nullptr;
        return value != nullptr ? value : "-";
    }
    // Opened element name → its "initial" attribute.
    std::map<std::string, std::string> elements() const
    {
        std::map<std::string, std::string> out;
        const TiXmlElement* list = root() != nullptr ? root()->FirstChildElement("ElementList") : nullptr;
        for (const TiXmlElement* e = list != nullptr ? list->FirstChildElement("Element") : nullptr; e != nullptr;
             e = e->NextSiblingElement("Element")) {
            const char* initial = e->Attribute("initial");
            out[e->Attribute("name")] = initial != nullptr ? initial : "-";
        }
        return out;
    }

private:
    TiXmlDocument document_;
};

const char* const kOld16 = "max_episode 5\nepisode 3\nhas_fan_pass 1\nextra_hints 4\nhas_games 1\n"
                           "has_save_princess 1\npassed_save_princess 0\nsound 0\nmusic 1\ntap_points 7\n";

// A device that, when asked, ends the process right after the first write of
// a file whose text holds a given piece landed, as a kill between two writes
// would.
class StoppingDevice : public NullDevice {
public:
    bool writeFile(const std::string& path, const std::string& data) override
    {
        const bool written = NullDevice::writeFile(path, data);
        if (!stopFile.empty() && path.size() >= stopFile.size() &&
            path.compare(path.size() - stopFile.size(), stopFile.size(), stopFile) == 0 &&
            data.find(stopText) != std::string::npos)
            ::_exit(0);
        return written;
    }
    std::string stopFile;
    std::string stopText;
};

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_ = new StoppingDevice;
        device_->gameId = "ZembleOrin";
        device_->version = "2.0";
        Device::setInstance(device_);
        for (auto* good : {&hint1_, &hint2_, &mana_})
            setCommodityOverride(good->getInfo().getName(), good);
    }

    void TearDown() override
    {
        for (auto* good : {&hint1_, &hint2_, &mana_})
            setCommodityOverride(good->getInfo().getName(), nullptr);
        app_.reset();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // The start-up steps that matter here, over the documents folder; the
    // configuration's regular save ends it.
    void start(bool savesReplaced = false)
    {
        app_.reset();
        app_ = std::make_unique<Application>();
        app_->setDataRoot(BuildPaths::fixturesDir() + "/online/convert");
        app_->setDocumentsRoot(docs_.path());
        Application::setInstance(app_.get());
        app_->createConfig();
        app_->getGameFlow()->load();
        app_->convertSaves(savesReplaced);
        app_->getConfig()->save();
    }

    Config& config() { return *app_->getConfig(); }
    GameFlow& flow() { return *app_->getGameFlow(); }
    Game& game(const std::string& name)
    {
        Game* found = flow().getGame(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // An old configuration with found elements and a mini-game save, in an
    // otherwise empty folder.
    void prepareInterruptedConversion()
    {
        app_.reset();
        fs::remove_all(docs_.path());
        fs::create_directories(docs_.path());
        writeDoc("config.txt", kOld16);
        writeDoc("found_elements_save.txt", "Steam\r\nSea\r\n");
        writeDoc("riruzu_save.txt", "curLevel = 3;\r\n");
    }
    // The folder holds the files of `clean` with the same bytes, apart from the
    // unlock notice mark: the game model sets it on a package's first unlock
    // only, so a package an interrupted start unlocked already does not
    // announce it again.
    void expectFilesOf(const std::map<std::string, std::string>& clean) const
    {
        auto withoutUnlockNotice = [](std::string text) {
            const std::string notice = "<Property key=\"sendUnlockNotification\">1</Property>";
            for (size_t at = text.find(notice); at != std::string::npos; at = text.find(notice)) {
                // The whole line, with its indentation.
                const size_t begin = text.rfind('\n', at) + 1;
                const size_t end = text.find('\n', at);
                text.erase(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
            }
            return text;
        };
        const auto after = snapshot(docs_.path());
        for (const auto& [name, bytes] : clean)
            EXPECT_EQ(withoutUnlockNotice(after.count(name) ? after.at(name) : "(missing)"), withoutUnlockNotice(bytes))
                << name;
        EXPECT_EQ(after.size(), clean.size());
    }
    Save save(const std::string& package) const { return Save(TempDir::read(docs_.file(package + "_save.xml"))); }
    void writeDoc(const std::string& name, const std::string& text) const { docs_.write(name, text); }
    // Whether every command of the condition with the word is done.
    bool done(const std::string& package, const std::string& conditionId, const std::string& word)
    {
        const auto& conditions = game(package).getEpisode()->getConditions();
        auto found = conditions.find(conditionId);
        if (found == conditions.end())
            return false;
        bool any = false;
        for (const Command& command : found->second->getCommands())
            if (command.cmd == word) {
                any = true;
                if (!command.completed)
                    return false;
            }
        return any;
    }

    StoppingDevice* device_ = nullptr;
    TempDir docs_;
    std::unique_ptr<Application> app_;
    RecordingGood hint1_{"hint1"};
    RecordingGood hint2_{"hint2"};
    RecordingGood mana_{"mana"};
};

} // namespace

TEST_F(ConvertTest, OldProductLineConvertsOnceAndThenLeavesEveryFileAlone)
{
    writeDoc("config.txt", kOld16);
    writeDoc("found_elements_save.txt", "Steam\r\n  Sea\t\n\n\rLava\r\nNowhere\n");
    writeDoc("found_elements_save_q1.txt", "Sea\n");
    writeDoc("found_elements_save_q2.txt", " \r\n");
    writeDoc("riruzu_save.txt", "formatVersion = 2;\r\ncurLevel = 3;\r\nscores = 120;");
    start();

    for (const char* package : {"main_game_1", "main_game_2"}) {
        SCOPED_TRACE(package);
        EXPECT_TRUE(game(package).isCompleted());
        EXPECT_EQ(save(package).elements().size(), 9u);
        EXPECT_TRUE(done(package, "check_finish", "unlock"));
    }
    EXPECT_FALSE(game("main_game_3").isCompleted());
    for (const char* element : {"Steam", "Sea", "Lava"})
        EXPECT_EQ(save("main_game_3").elements().count(element), 1u) << element;
    EXPECT_EQ(save("main_game_3").elements().count("Snow"), 0u);
    // The chain's quest package does not count: main packages 1 to 5 are unlocked.
    for (const char* package : {"main_game_1", "main_game_2", "main_game_3", "main_game_4", "main_game_5"}) {
        SCOPED_TRACE(package);
        EXPECT_TRUE(flow().isUnlocked(package));
        EXPECT_TRUE(done(package, "intro", "show_teaser"));
        EXPECT_TRUE(done(package, "intro", "open_element"));
        EXPECT_TRUE(done(package, "intro", "show_layout"));
        EXPECT_EQ(save(package).attr("save_version"), "2");
    }
    EXPECT_FALSE(flow().isUnlocked("main_game_6"));
    EXPECT_FALSE(flow().isUnlocked("side_story"));
    EXPECT_EQ(save("main_game_4").elements().count("Steam"), 1u);

    EXPECT_EQ(mana_.freeAdded, 500u);
    EXPECT_EQ(hint1_.freeAdded, 2u);
    EXPECT_EQ(hint2_.freeAdded, 2u);
    EXPECT_EQ(mana_.paidAdded + hint1_.paidAdded + hint2_.paidAdded, 0u);
    EXPECT_TRUE(flow().isUnlocked("quest_1"));
    EXPECT_TRUE(done("quest_1", "intro", "show_teaser"));

    KeyValueRecord riruzu(game("zuzaverur").StringStringProperty::getString("userData"));
    EXPECT_EQ(riruzu.getString("level"), "3");
    EXPECT_EQ(riruzu.getString("version"), "2");
    EXPECT_EQ(riruzu.getString("score"), "120");
    EXPECT_EQ(riruzu.getString("curLevel"), "3");
    EXPECT_EQ(game("zuzaverur").StringStringProperty::getString("converter"), "1.0");
    EXPECT_TRUE(flow().isUnlocked("zuzaverur"));
    EXPECT_FALSE(flow().isUnlocked("zarovuda")) << "no match save to import";

    EXPECT_EQ(config().getString("options_sound"), "0");
    EXPECT_EQ(config().getString("tap_points"), "7");
    const std::string written = TempDir::read(docs_.file("config.txt"));
    EXPECT_NE(written.find("version 2.0\n"), std::string::npos);
    EXPECT_EQ(written.find("max_episode"), std::string::npos);

    // Later starts find nothing to convert: the old files are not read again,
    // no goods are added, and from the second start on no file changes. (The
    // second start itself may still rewrite a save: the game model flags an
    // opened package unlocked when it loads it.)
    mana_.freeAdded = hint1_.freeAdded = 0;
    writeDoc("riruzu_save.txt", "curLevel = 9;");
    writeDoc("found_elements_save.txt", "Snow\n");
    start();
    const auto second = snapshot(docs_.path());
    EXPECT_EQ(TempDir::read(docs_.file("config.txt")), written);
    EXPECT_EQ(KeyValueRecord(game("zuzaverur").StringStringProperty::getString("userData")).getString("level"), "3");
    EXPECT_EQ(save("main_game_3").elements().count("Snow"), 0u);
    start();
    EXPECT_EQ(snapshot(docs_.path()), second);
    EXPECT_EQ(mana_.freeAdded + hint1_.freeAdded, 0u);
}

TEST_F(ConvertTest, ExtraHintsAndSiblingLine)
{
    struct Case {
        const char* config;
        uint64_t hints;
    };
    const Case cases[] = {
        {"extra_hints 1\n", 1}, {"extra_hints 2\n", 1}, {"extra_hints 3\n", 1},
        {"extra_hints 4\n", 2}, {"extra_hints 0\n", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        fs::remove_all(docs_.path());
        fs::create_directories(docs_.path());
        hint1_.freeAdded = hint2_.freeAdded = 0;
        writeDoc("config.txt", std::string("max_episode 0\nhas_save_princess 1\npassed_save_princess 1\n") + c.config);
        start();
        EXPECT_EQ(hint1_.freeAdded, c.hints);
        EXPECT_EQ(hint2_.freeAdded, c.hints);
    }

    // The sibling line: an episode beyond the walk imports nothing and plays
    // the chain's first package; the session count is added.
    fs::remove_all(docs_.path());
    fs::create_directories(docs_.path());
    device_->gameId = "ZembleVask";
    writeDoc("config.txt", "max_episode 2\nepisode 9\nsession_count 4\nhas_fan_pass 1\nmoney 70\ntap 3\n");
    writeDoc("found_elements_save.txt", "Sea\n");
    mana_.freeAdded = 0;
    start();
    EXPECT_TRUE(game("main_game_1").isCompleted());
    EXPECT_TRUE(game("main_game_2").isCompleted());
    EXPECT_TRUE(flow().isUnlocked("main_game_2"));
    EXPECT_FALSE(flow().isUnlocked("main_game_4"));
    EXPECT_EQ(flow().getEpisodeToPlay(), "main_game_1");
    EXPECT_EQ(save("main_game_3").elements().count("Sea"), 0u);
    EXPECT_EQ(config().getUInt("social_net_session_number"), 4u);
    EXPECT_EQ(config().getString("initgame_params_mana"), "70");
    EXPECT_EQ(config().getString("tap_points"), "3");
    EXPECT_EQ(mana_.freeAdded, 500u);
    EXPECT_EQ(TempDir::read(docs_.file("config.txt")).find("max_episode"), std::string::npos);
}

TEST_F(ConvertTest, SaveVersionsInheritProgressAndEndOnCycles)
{
    const char* const unversioned = "<Save completed=\"0\"><ElementList>"
                                    "<Element count=\"1\" name=\"Sea\"/><Element count=\"1\" name=\"Lava\"/>"
                                    "</ElementList></Save>";
    for (const char* package : {"donor", "heir", "cycle_a", "cycle_b", "selfish"})
        writeDoc(std::string(package) + "_save.xml", unversioned);
    writeDoc("quest_3_save.xml", "<Save completed=\"0\" save_version=\"1\"><ElementList>"
                                 "<Element count=\"1\" name=\"Sea\"/></ElementList></Save>");
    start();

    for (const char* package : {"donor", "heir", "cycle_a", "cycle_b", "selfish", "quest_3"})
        EXPECT_EQ(save(package).attr("save_version"), "2") << package;
    // The donor was converted first; what it had opened came to the heir as initial.
    const auto heir = save("heir").elements();
    for (const char* element : {"Fire", "Water", "Sea", "Lava"})
        EXPECT_EQ(heir.count(element) ? heir.at(element) : "absent", "1") << element;
    EXPECT_EQ(save("donor").elements().at("Fire"), "1");
    // Packages inheriting from each other, or from themselves, open their own start elements.
    EXPECT_EQ(save("cycle_b").elements().at("Earth"), "1");
    EXPECT_EQ(save("cycle_b").elements().at("Air"), "1");
    EXPECT_EQ(save("cycle_a").elements().at("Fire"), "1");
    EXPECT_EQ(save("selfish").elements().at("Earth"), "1");
    EXPECT_EQ(save("quest_3").elements().count("Sea"), 1u);
}

TEST_F(ConvertTest, WinterPackagesConvertOnceAndAgainAfterARestore)
{
    writeDoc("main_game_1_save.xml", "<Save completed=\"1\" save_version=\"2\"/>");
    start();
    for (const char* package : {"snow", "xmastree", "firework"})
        EXPECT_TRUE(flow().isUnlocked(package)) << package;
    EXPECT_EQ(flow().getOpenedElementsMap().count("Snow"), 0u);
    EXPECT_EQ(flow().getOpenedElementsMap().count("Ice"), 0u);
    EXPECT_EQ(config().getString("convert_xmas_ok"), "1");

    // The second package was finished meanwhile: nothing runs until a restore.
    writeDoc("main_game_2_save.xml", "<Save completed=\"1\" save_version=\"2\"/>");
    start();
    EXPECT_EQ(save("main_game_2").elements().count("Snow"), 0u);
    start(true);
    EXPECT_EQ(save("main_game_2").elements().count("Snow"), 1u);
    EXPECT_EQ(save("main_game_2").elements().count("Ice"), 1u);
    EXPECT_EQ(config().getString("convert_xmas_ok"), "1");

    auto converter = std::make_unique<ZOSaveConverter>();
    converter->onSavesReplaced();
    EXPECT_EQ(config().getString("convert_xmas_ok"), "0");
}

// A start killed at any moment of its conversion: the next start converts
// again from the untouched old configuration, and from then on the folder is
// the one a start never interrupted leaves.
TEST_F(ConvertTest, AConversionKilledAnywhereRunsAgainCleanly)
{
    prepareInterruptedConversion();
    const long whole = runChildKilledAfter([this] { start(); return true; }, -1);
    start();
    const auto clean = snapshot(docs_.path());
    ASSERT_NE(TempDir::read(docs_.file("config.txt")).find("version 2.0\n"), std::string::npos);

    for (int eighth = 1; eighth < 8; eighth += 2) {
        SCOPED_TRACE(eighth);
        prepareInterruptedConversion();
        runChildKilledAfter([this] { start(); return true; }, whole * eighth / 8);
        start();
        start();
        expectFilesOf(clean);
    }
}

// Stopped right after one save landed and before what goes with it: each
// case is a state the next start must finish as a start never interrupted
// does (the discovered elements registry copies elements as they stand).
TEST_F(ConvertTest, AConversionStoppedBetweenTwoWritesRunsAgainCleanly)
{
    prepareInterruptedConversion();
    start();
    start();
    const auto clean = snapshot(docs_.path());

    struct Case {
        const char* what;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"a new package's start elements saved, the registry not yet", "main_game_1_save.xml", "name=\"Fire\""},
        {"a quest's unlock saved, its elements not yet registered", "quest_1_save.xml", "<Unlocked value=\"1\""},
        {"the old configuration converted", "config.txt", "version 2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepareInterruptedConversion();
        runChildKilledAfter(
            [this, &c] {
                device_->stopFile = std::string("/") + c.file;
                device_->stopText = c.text;
                start();
                return false; // never stopped
            },
            -1);
        start();
        start();
        expectFilesOf(clean);
    }
}
