/*
 * Follows the registry of opened elements from the game flow through memory to its two save files.
 * Loads, reactions and unlocks feed it: elements of main packages go into one list, those of a
 * quest into a list under the quest's name. A reaction only marks the registry dirty and the next
 * flow update writes it, so a test calls update(kFrame) before it reads such a change back from a
 * file. The registry holds its own copies, so resetting a package does not take elements out of
 * it. Saves that a load should find must be written before that load.
 */
#include "GameTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/XmlUtils.h"
#include "model/OpenedElementsManager.h"
#include "platform/host/HostFiles.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const JTime kFrame = JTime::fromSeconds(0.016f);
using Names = std::vector<std::string>;

class OpenedElementsTest : public FlowTest {
protected:
    OpenedElementsManager& registry() { return flow().getOpenedElementsManager(); }
    Names mainNames() { return namesOf(registry().getMainList()); }
    // A quest without a list gives no names, just like an empty list; questFileNames tells the two
    // apart with "-".
    Names questNames(const std::string& quest)
    {
        auto found = registry().getQuestLists().find(quest);
        return found != registry().getQuestLists().end() ? namesOf(found->second) : Names();
    }
    // The names in the main file.
    Names mainFileNames()
    {
        TiXmlDocument document;
        document.Parse(readSave(OpenedElementsManager::kMainFile).c_str());
        // ASSERT macros need a function returning void, so the failure is only recorded here and
        // the check below keeps a null root from being used.
        EXPECT_NE(document.RootElement(), nullptr);
        if (document.RootElement() == nullptr)
            return {};
        EXPECT_EQ(document.RootElement()->ValueStr(), "Elements");
        return elementNames(document.RootElement());
    }
    // The names of one quest in the quest file, "-" when it has no entry.
    Names questFileNames(const std::string& quest)
    {
        TiXmlDocument document;
        document.Parse(readSave(OpenedElementsManager::kQuestFile).c_str());
        const TiXmlElement* root = document.RootElement();
        EXPECT_TRUE(root != nullptr && root->ValueStr() == "Quests");
        // A missing root starts the loop at null, so it does not run and the answer is "-". The
        // name is tested for null first, because comparing a string with a null pointer is
        // undefined.
        for (const TiXmlElement* e = root != nullptr ? root->FirstChildElement("Elements") : nullptr; e != nullptr;
             e = e->NextSiblingElement("Elements"))
            if (e->Attribute("name") != nullptr && quest == e->Attribute("name"))
                return elementNames(e);
        return {"-"};
    }
};

const Names kStart = {"Air", "Earth", "Fire", "Water"};

// Records the counts of "event_element_absolutely_new_discovered".
class NewDiscoveries : public EventListener {
public:
    NewDiscoveries() { subscribe(kEventElementAbsolutelyNewDiscovered); }
    bool onEvent(const Event& event) override
    {
        counts.push_back(event.data.integer(-1));
        return false;
    }
    std::vector<int64_t> counts;
};

} // namespace

TEST_F(OpenedElementsTest, KeepsElementsAcrossResets)
{
    // Subscribed before the load, so the later check for no counts covers the load's own events
    // too.
    NewDiscoveries discoveries;
    flow().load();
    EXPECT_EQ(mainNames(), kStart) << "the start elements of m1, the only unlocked main package";
    EXPECT_EQ(mainFileNames(), kStart) << "written by the load";

    game("m1").react(pair("Fire", "Water"));
    EXPECT_TRUE(registry().isDirty());
    EXPECT_EQ(mainFileNames(), kStart) << "written by the next frame";
    flow().update(kFrame);
    EXPECT_FALSE(registry().isDirty());
    EXPECT_EQ(mainFileNames(), (Names{"Air", "Earth", "Fire", "Steam", "Water"}));
    EXPECT_TRUE(discoveries.counts.empty()) << "registered when opened, so nothing is new at the reaction";

    // The reset closes Steam in the package only; the registry's copy stays, in memory and in the
    // file.
    flow().resetGame("m1");
    flow().update(kFrame);
    EXPECT_FALSE(game("m1").findElement("Steam")->isOpened());
    EXPECT_EQ(mainNames(), (Names{"Air", "Earth", "Fire", "Steam", "Water"}));
    EXPECT_EQ(mainFileNames(), (Names{"Air", "Earth", "Fire", "Steam", "Water"}));

    // Elements that the registry does not hold when their reaction is made
    // again count as new then.
    game("m1").react(pair("Fire", "Water"));
    // Steam was opened again by the reaction above and was still registered, so that one counted
    // nothing. With the list cleared, the next reaction finds it unknown and reports 1.
    registry().clearMain();
    game("m1").react(pair("Fire", "Water"));
    EXPECT_EQ(discoveries.counts, (std::vector<int64_t>{1}));
}

TEST_F(OpenedElementsTest, QuestElementsUnderTheQuestNameOnceUnlocked)
{
    flow().load();
    // The reaction opens Steam inside the locked package while the registry takes nothing. The
    // unlock then registers all that the package has open, which is why Steam appears together
    // with the start elements.
    game("q1").react(pair("Fire", "Water"));
    EXPECT_EQ(questNames("q1"), Names()) << "q1 is locked";

    flow().unlockGame("q1");
    EXPECT_EQ(questNames("q1"), (Names{"Air", "Earth", "Fire", "Steam", "Water"}));
    // Once the quest is unlocked, a new element is registered by the reaction itself, without
    // another unlock.
    game("q1").react(pair("Water", "Water"));
    flow().update(kFrame);
    EXPECT_EQ(questFileNames("q1"), (Names{"Air", "Earth", "Fire", "Sea", "Steam", "Water"}));
    EXPECT_EQ(mainFileNames(), kStart) << "quest elements stay out of the main list";
    EXPECT_EQ(questFileNames("q2"), Names{"-"});
}

// A save written ahead of the registry (a start ended between the two
// writes): loading the unlocked package registers its elements as saved,
// count and start mark included, the same copies an unlock makes.
TEST_F(OpenedElementsTest, AnUnlockedSaveAheadOfTheFilesIsRegisteredAsSaved)
{
    writeSave("q1_save.xml", "<Save completed=\"0\" save_version=\"2\"><ElementList>"
                             "<Element count=\"1\" initial=\"1\" name=\"Fire\"/>"
                             "<Element count=\"3\" initial=\"0\" name=\"Steam\"/>"
                             "<Element count=\"0\" initial=\"1\" name=\"Water\"/>"
                             "</ElementList><Unlocked value=\"1\"/></Save>");
    flow().load();
    // The start elements the save lacks open with the load.
    EXPECT_EQ(questFileNames("q1"), (Names{"Air", "Earth", "Fire", "Steam", "Water"}));
    const auto& quest = registry().getQuestLists().at("q1");
    struct Case {
        const char* name;
        int64_t count;
        // 1 for a start element, 0 for one that a reaction made.
        int64_t initial;
    };
    // A saved count of 0 reads back as 0 in the package; its copy counts the opening.
    for (const Case& c : {Case{"Air", 1, 1}, Case{"Fire", 1, 1}, Case{"Steam", 3, 0}, Case{"Water", 1, 1}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(quest.count(c.name), 1u);
        EXPECT_EQ(quest.at(c.name)->getCount(), c.count);
        EXPECT_EQ(quest.at(c.name)->getInitial(), c.initial);
    }
    EXPECT_EQ(game("q1").findElement("Water")->getCount(), 0);
}

TEST_F(OpenedElementsTest, KidsSafeHidesAdultElementsFromTheView)
{
    flow().load();
    // Sea has to be made first, since the next reaction uses it to make Beer, the adult element.
    game("m1").react(pair("Water", "Water"));
    game("m1").react(pair("Fire", "Sea"));
    EXPECT_EQ(namesOf(flow().getOpenedElementsMap()), (Names{"Air", "Beer", "Earth", "Fire", "Sea", "Water"}));

    config().setBool(cfgkey::options_kids_safe, true);
    // Filters only the view: Beer leaves getOpenedElementsMap but stays in the main list, so
    // nothing is lost for good.
    flow().applyKidsSafe();
    EXPECT_EQ(namesOf(flow().getOpenedElementsMap()), (Names{"Air", "Earth", "Fire", "Sea", "Water"}));
    EXPECT_EQ(mainNames(), (Names{"Air", "Beer", "Earth", "Fire", "Sea", "Water"}));

    config().setBool(cfgkey::options_kids_safe, false);
    // Rebuilds the view from the full list under the changed option, so Beer returns without a
    // load or a reaction.
    registry().refresh();
    EXPECT_EQ(namesOf(flow().getOpenedElementsMap()), (Names{"Air", "Beer", "Earth", "Fire", "Sea", "Water"}));
}

TEST_F(OpenedElementsTest, GhostsRegisteredWhenReleased)
{
    // In a free-to-play game with no light power the result of a reaction becomes a ghost, which
    // waits outside the registry.
    device_->gameType = Device::GAME_TYPE_F2P;
    config().setUInt(cfgkey::initgame_params_light_power, 0);
    flow().load();
    flow().setCurrentGame("m1");
    flow().react(pair("Fire", "Water"), game("m1").findReactionResult(pair("Fire", "Water")));
    // Without this guard the next check would not prove that it is a ghost that stays
    // unregistered.
    ASSERT_NE(game("m1").findElement("Steam")->getGhostTime(), 0);
    EXPECT_EQ(mainNames(), kStart);

    // A paid game releases its ghosts at the next frame.
    device_->gameType = Device::GAME_TYPE_PAID;
    flow().update(kFrame);
    EXPECT_EQ(mainNames(), (Names{"Air", "Earth", "Fire", "Steam", "Water"}));
}

TEST_F(OpenedElementsTest, AddRefusals)
{
    flow().load();
    Game::ElementInfo fresh;
    // A copy of an element that would otherwise be accepted, so the ghost time alone can cause the
    // refusal.
    Game::ElementInfo ghost(*game("m1").findElement("Sea"));
    ghost.setGhostTime(kNow + 60);
    Game::ElementInfo unnamed;
    struct Case {
        const char* what;
        Game* game;
        Game::ElementInfo* element;
    };
    // Each row breaks one condition and leaves the others met, so a check that stopped working
    // shows in its own row. Sea is not registered yet, which keeps "known name" from hiding
    // another reason.
    const Case cases[] = {
        {"no game", nullptr, game("m1").findElement("Sea")},
        {"no element", &game("m1"), nullptr},
        {"locked package", &game("m2"), game("m2").findElement("Sea")},
        {"puzzle package", &game("p1"), game("p1").findElement("Sea")},
        {"ghost", &game("m1"), &ghost},
        {"empty name", &game("m1"), &unnamed},
        {"known name", &game("m1"), game("m1").findElement("Fire")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(registry().add(c.game, c.element)) << c.what;
    EXPECT_EQ(mainNames(), kStart);

    // A copy: the package's count and marks are not the registry's.
    Game::ElementInfo* sea = game("m1").findElement("Sea");
    // A count that differs from the usual 1 shows that the copy takes over the package's value.
    sea->setCount(7);
    EXPECT_TRUE(registry().add(&game("m1"), sea));
    const Game::ElementInfo& stored = *registry().getMainList().at("Sea");
    EXPECT_NE(&stored, sea);
    EXPECT_EQ(stored.getCount(), 7);
    EXPECT_FALSE(stored.isFinal());
    EXPECT_TRUE(stored.hasPair());
}

TEST_F(OpenedElementsTest, QuestFileReadWithoutTheMainFile)
{
    // Of the three elements only Lava may stay: one has an empty name, and Cloud sits in a list
    // without a quest name.
    writeSave(OpenedElementsManager::kQuestFile, "<Quests>\n"
                                                 "\t<Elements name=\"q1\"><Element name=\"Lava\" count=\"1\"/>"
                                                 "<Element name=\"\"/></Elements>\n"
                                                 "\t<Elements><Element name=\"Cloud\"/></Elements>\n"
                                                 "</Quests>\n");
    flow().load();
    EXPECT_EQ(questNames("q1"), Names{"Lava"});
    EXPECT_EQ(registry().getQuestLists().size(), 1u) << "a list without a name is skipped";

    // A change in the main list makes the registry dirty and brings on a write. The quest file
    // must still hold Lava afterwards, although no reaction of this run opened it.
    game("m1").react(pair("Fire", "Water"));
    flow().update(kFrame);
    EXPECT_EQ(questFileNames("q1"), Names{"Lava"}) << "the quest history survives the write";
    EXPECT_EQ(mainFileNames(), (Names{"Air", "Earth", "Fire", "Steam", "Water"}));
}

TEST_F(OpenedElementsTest, UnreadableFilesAreKeptAside)
{
    struct Case {
        const char* file;
        const char* text;
    };
    // Two ways to be unreadable for each file: text that does not parse, and well-formed XML under
    // the wrong root, such as Quests in the main file.
    const Case cases[] = {
        {OpenedElementsManager::kMainFile, "<Elements><Element name=\"Lava\">"},
        {OpenedElementsManager::kMainFile, "<Quests/>"},
        {OpenedElementsManager::kQuestFile, "\x01\x02 not xml"},
        {OpenedElementsManager::kQuestFile, "<Elements/>"},
    };
    // The texts of the copies kept beside a file so far.
    auto keptTexts = [&](const std::string& file) {
        // A set, because only the kept texts matter and not which number each one got. Numbers
        // without a file are passed over.
        std::set<std::string> texts;
        for (int number = 1; number <= HostFiles::kAsideNames; ++number) {
            const std::string kept = HostFiles::asideName(savePath(file), number);
            if (std::filesystem::exists(kept))
                texts.insert(TempDir::read(kept));
        }
        return texts;
    };
    // Grows with the cases, per file: after the second one the main file must have both its first
    // text and "<Quests/>" beside it.
    std::map<std::string, std::set<std::string>> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.text);
        writeSave(c.file, c.text);
        StdoutCapture capture;
        flow().getOpenedElementsManager().loadFiles();
        // Ended before the checks, because their failure messages go to standard output as well
        // and would be captured.
        std::string log = capture.finish();
        EXPECT_NE(log.find("unreadable"), std::string::npos) << log;
        // Kept beside the copies kept before, none of them replaced.
        kept[c.file].insert(c.text);
        EXPECT_EQ(keptTexts(c.file), kept[c.file]);
    }
    // The load writes sound files over them.
    flow().load();
    EXPECT_EQ(mainFileNames(), kStart);
    EXPECT_EQ(questFileNames("q1"), Names{"-"});
}

TEST_F(OpenedElementsTest, FilesReadBackTheSameLists)
{
    flow().load();
    game("m1").react(pair("Fire", "Water"));
    game("m1").react(pair("Water", "Water"));
    flow().unlockGame("q1");
    game("q1").react(pair("Earth", "Fire"));
    flow().update(kFrame);
    std::string mainText = readSave(OpenedElementsManager::kMainFile);
    std::string questText = readSave(OpenedElementsManager::kQuestFile);
    // A start element is copied with its start mark, as the package saves it.
    EXPECT_EQ(mainText.rfind("<Elements>\n\t<Element ghost_time=\"0\" count=\"1\" initial=\"1\" name=\"Air\"", 0), 0u)
        << mainText;
    EXPECT_NE(mainText.find("initial=\"0\" name=\"Steam\""), std::string::npos) << mainText;

    // A second manager that no flow feeds, so whatever it holds can only come from the two files.
    OpenedElementsManager copy;
    copy.loadFiles();
    // Builds the view that getElements returns; loadFiles fills the lists behind it.
    copy.refresh();
    EXPECT_EQ(namesOf(copy.getMainList()), (Names{"Air", "Earth", "Fire", "Sea", "Steam", "Water"}));
    EXPECT_EQ(namesOf(copy.getElements()), namesOf(copy.getMainList()));
    ASSERT_EQ(copy.getQuestLists().size(), 1u);
    EXPECT_EQ(namesOf(copy.getQuestLists().at("q1")), (Names{"Air", "Earth", "Fire", "Lava", "Water"}));
    for (const auto& [name, element] : copy.getMainList()) {
        // Entries read from a file carry the same fixed marks as those added in play, whatever the
        // element is, while the group has to match the package's.
        EXPECT_FALSE(element->isFinal()) << name;
        EXPECT_TRUE(element->hasPair()) << name;
        EXPECT_EQ(element->getGroup(), game("m1").findElement(name)->getGroup()) << name;
    }
    for (const auto& [name, element] : copy.getQuestLists().at("q1")) {
        const Game::ElementInfo& original = *registry().getQuestLists().at("q1").at(name);
        EXPECT_EQ(element->getCount(), original.getCount()) << name;
        EXPECT_EQ(element->getInitial(), original.getInitial()) << name;
    }
    EXPECT_FALSE(copy.isDirty()) << "reading adds nothing";

    // Comparing the printed XML also catches a difference in order or in an attribute that the
    // checks above do not name.
    TiXmlElement written("Elements");
    TiXmlElement rewritten("Elements");
    registry().save(&written);
    copy.save(&rewritten);
    EXPECT_EQ(xmlPrint(rewritten), xmlPrint(written));
}
