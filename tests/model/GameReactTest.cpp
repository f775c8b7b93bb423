/*
 * Plays reactions on a single package and checks what each one leaves behind: the events sent, the
 * counts in memory and the save file. A reaction looks up its results, opens or counts them, sends
 * the events and then saves, so the tests compare the recorder, the package and the file after one
 * call. Further tests cover ghosts, which are opened but not yet ready, the package flags,
 * kids-safe mode and the listing of groups. The recorder's take() empties it, so each comparison
 * sees the events since the previous take.
 */
#include "GameTestSupport.h"

#include "model/LogicEpisode.h"
#include "resources/Localization.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Events = std::vector<SeenEvent>;

// Builds the expected event for an opened element; the number is the element's count, 1 for a
// first opening.
SeenEvent opened(const std::string& name, int64_t count = 1)
{
    return {"event_element_opened", name, count};
}

// A group event carries no number, so it is expected as 0.
SeenEvent groupOpened(const std::string& group)
{
    return {"e_group_opened", group, 0};
}

// The number is how often this reaction has been made, which can differ from the counts of its
// results.
SeenEvent reacted(const std::string& results, int64_t uses)
{
    return {"event_element_reaction", results, uses};
}

// Keeps the order of the list, so comparing the names also checks the sorting.
std::vector<std::string> names(const std::vector<Game::ElementInfo*>& elements)
{
    std::vector<std::string> out;
    for (const Game::ElementInfo* element : elements)
        out.push_back(element->getName());
    return out;
}

class GameReactTest : public StateTest {};

} // namespace

TEST_F(GameReactTest, ReactionOpensResultsSendsEventsAndSaves)
{
    Game& game = loadGame("first");
    EventRecorder recorder;

    game.react(pair("Water", "Fire"));
    // The order is fixed: first the elements, then the group that got its first opened element,
    // and last the reaction. The save is already written when react returns.
    EXPECT_EQ(recorder.take(), (Events{opened("Steam"), groupOpened("Vapour"), reacted("Steam", 1)}));
    game.react(pair("Fire", "Water"));
    Events second = recorder.take();
    // The swapped pair is the same reaction, so its use count goes to 2. Steam is already open, so
    // neither it nor its group is announced again.
    EXPECT_EQ(second, (Events{reacted("Steam", 2)}));
    EXPECT_TRUE(second[0].fromGame);
    EXPECT_EQ(game.findElement("Steam")->getCount(), 2);

    SaveView save(readSave("first_save.xml"));
    EXPECT_EQ(save.attr("Steam", "count"), "2");
    ASSERT_EQ(save.reactions("AllReactions").size(), 1u);
    EXPECT_EQ(save.reactions("AllReactions")[0].sources, "Fire,Water");
    EXPECT_EQ(save.reactions("AllReactions")[0].results, "Steam");
    EXPECT_EQ(save.reactions("AllReactions")[0].count, "2");
    // The same reaction made twice in a row takes one entry among the last reactions, while the
    // list of all reactions counts it as 2.
    ASSERT_EQ(save.reactions("LastReactions").size(), 1u);
    EXPECT_EQ(save.reactions("LastReactions")[0].time, std::to_string(kNow));

    game.react(pair("Earth", "Fire"));
    // Fire with Water comes back after another reaction and gets an entry of its own, so there are
    // three: it, Earth with Fire, and it again.
    game.react(pair("Fire", "Water"));
    EXPECT_EQ(SaveView(readSave("first_save.xml")).reactions("LastReactions").size(), 3u);
    recorder.take();

    // Two results: the new one opens, the known one counts again.
    game.react(pair("Fire", "Sea"));
    EXPECT_EQ(recorder.take(), (Events{opened("Salt"), groupOpened("Liquid"), reacted("Salt,Steam", 1)}));
    EXPECT_EQ(game.findElement("Salt")->getCount(), 1);
    EXPECT_EQ(game.findElement("Steam")->getCount(), 4);

    // No reaction: no event, no write.
    std::string before = readSave("first_save.xml");
    // The number of writes is compared as well as the text, since saving unchanged data would
    // leave the same file.
    int writes = device_->writes;
    game.react(pair("Lava", "Lava"));
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_EQ(device_->writes, writes);
    EXPECT_EQ(readSave("first_save.xml"), before);
    EXPECT_EQ(game.getLastReactions().size(), 4u);
}

TEST_F(GameReactTest, OpeningTwiceRunsOnlyTheGroupStep)
{
    Game& game = loadGame("first");
    EventRecorder recorder;
    game.openElement("Steam", 0, false);
    game.openElement("Cloud", 0, false);
    // Cloud belongs to Vapour too, but Steam has already opened that group, so there is no second
    // group event.
    EXPECT_EQ(recorder.take(), (Events{opened("Steam"), groupOpened("Vapour"), opened("Cloud")}));
    EXPECT_EQ(game.getRememberedElement(), "Cloud");

    // With false as the last argument an element that is already open keeps its count; with true
    // it counts once more. Neither call sends an event.
    game.openElement("Steam", 0, false);
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_EQ(game.findElement("Steam")->getCount(), 1);
    game.openElement("Steam", 0, true);
    EXPECT_EQ(game.findElement("Steam")->getCount(), 2);
    // An unknown name is ignored without an event.
    game.openElement("Nothing", 0, true);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(GameReactTest, LastReactionsKeepTheNewest100)
{
    // A package of 101 distinct reactions: Ei + Ei gives Ri.
    TempDir bundle;
    std::string elements = "<Elements>\n";
    std::string reactions = "<Reactions>\n";
    // The 101 pairs are all different, so none of them merges with the entry before it and the
    // limit of 100 is passed by exactly one.
    for (int i = 0; i < 101; ++i) {
        std::string n = std::to_string(i);
        elements += "<Element group=\"g\">E" + n + "</Element><Element group=\"g\">R" + n + "</Element>\n";
        reactions += "<Reaction e0=\"E" + n + "\" e1=\"E" + n + "\" r0=\"R" + n + "\"/>\n";
    }
    bundle.write("elements.xml", elements + "</Elements>\n");
    bundle.write("reactions.xml", reactions + "</Reactions>\n");
    bundle.write("episode.xml", "<Episode><Elements>elements.xml</Elements><Reactions>reactions.xml</Reactions>"
                                "<Save>many.xml</Save></Episode>");
    LogicEpisode episode("many");
    episode.load(bundle.file("episode.xml"));
    Game game;
    // The game receives the episode's address, so the episode is declared first and outlives it.
    game.init(&episode);
    game.load(Game::LOAD_OPEN);

    for (int i = 0; i < 101; ++i) {
        std::string n = std::to_string(i);
        game.react(pair("E" + n, "E" + n));
    }
    // After 101 reactions the oldest entry, E0 with E0, has been dropped: the front is E1 and the
    // back is E100. The save holds the same 100, while the made reactions have no such limit and
    // keep all 101.
    ASSERT_EQ(game.getLastReactions().size(), 100u);
    EXPECT_EQ(game.getLastReactions().front().getSources().toString(), "E1,E1");
    EXPECT_EQ(game.getLastReactions().back().getSources().toString(), "E100,E100");
    EXPECT_EQ(SaveView(readSave("many.xml")).reactions("LastReactions").size(), 100u);
    EXPECT_EQ(game.getMadeReactions().size(), 101u);
}

TEST_F(GameReactTest, KidsSafeHidesAdultReactionsUntilSwitchedOff)
{
    Game& game = loadGame("first");
    EXPECT_EQ(game.findReactionResult(pair("Water", "Energy")).toString(), "Beer");

    game.setKidsSafe(true);
    // A reaction is hidden whether the adult element is its result, as here, or one of its
    // sources, as in the next line.
    EXPECT_TRUE(game.findReactionResult(pair("Water", "Energy")).isEmpty());
    EXPECT_TRUE(game.findReactionResult(pair("Fire", "Beer")).isEmpty());
    EXPECT_EQ(game.getAvailableGroups().count("Drinks"), 0u);
    EXPECT_EQ(game.getAvailableElements().count("Beer"), 0u);
    game.react(pair("Energy", "Water"));
    // The element can still be found by name in kids-safe mode, so this pointer is not null; it is
    // only missing from the available ones.
    EXPECT_FALSE(game.findElement("Beer")->isOpened());
    EXPECT_TRUE(game.getMadeReactions().empty());

    // Switching the mode off brings everything back without loading the package again.
    game.setKidsSafe(false);
    EXPECT_EQ(game.findReactionResult(pair("Water", "Energy")).toString(), "Beer");
    EXPECT_EQ(game.getAvailableGroups().count("Drinks"), 1u);
}

TEST(GameGhosts, SecondsByOpenedMainChainElements)
{
    // Each pair is the number of opened elements and the expected waiting time in seconds. 10 and
    // 11 elements share 600, as 30 and 31 share 1800, so the time grows in steps and not with
    // every element. From 200 to 201 it stays at 43200, which is twelve hours.
    const std::pair<size_t, int64_t> table[] = {{0, 0},       {10, 600},   {11, 600},     {30, 1800},
                                                {31, 1800},   {38, 3600},  {200, 43200},  {201, 43200}};
    for (const auto& [opened, seconds] : table)
        EXPECT_EQ(Game::ghostSecondsFor(opened), seconds) << opened;
}

TEST_F(GameReactTest, GhostsAreMadeOnF2pAndReleasedOnPaid)
{
    device_->gameType = Device::GAME_TYPE_F2P;
    Game& game = loadGame("first");
    // Twelve opened elements in the first chain, start elements included.
    for (const char* name : {"Cloud", "Sea", "Salt", "Lava", "Stone", "Energy", "Beer", "Ale"})
        game.openElement(name, 0, false);
    // Four start elements and the eight opened above make 12, which falls in the step of 600
    // seconds.
    EXPECT_EQ(flow().countMainChainElements("", true).first, 12u);
    EXPECT_EQ(game.getGhostSeconds(), 600);

    // The mode is switched on after the loop, so the eight elements above are ready and Steam is
    // the first ghost.
    game.setGhostMode(true);
    ASSERT_TRUE(game.isGhostMode());
    EventRecorder recorder;
    game.react(pair("Fire", "Water"));
    // A ghost is announced as opened, but its group is not: Vapour has been open since Cloud, and
    // Steam stays not ready until its time has come.
    EXPECT_EQ(recorder.take(), (Events{opened("Steam"), reacted("Steam", 1)}));
    const Game::ElementInfo* steam = game.findElement("Steam");
    EXPECT_EQ(steam->getGhostTime(), kNow + 600);
    EXPECT_EQ(steam->getCount(), 1);
    EXPECT_FALSE(game.isElementReady("Steam"));
    EXPECT_EQ(SaveView(readSave("first_save.xml")).attr("Steam", "ghost_time"), std::to_string(kNow + 600));

    // An older ghost, made later with a shorter time.
    GameClock::fix(kNow - 100);
    game.react(pair("Earth", "Earth")); // no reaction: nothing happens
    game.react(pair("Air", "Steam"));   // Cloud is opened: counts again, listed as a ghost
    ASSERT_EQ(game.getGhostList().size(), 2u);
    EXPECT_EQ(game.getGhostList().begin()->second, "Cloud");

    // No ghost is due at this clock, so an update leaves both in the list.
    game.update(JTime::fromMilliseconds(16));
    EXPECT_EQ(game.getGhostList().size(), 2u);

    // Outside the light editions an update releases the ghosts without waiting for their times.
    device_->gameType = Device::GAME_TYPE_PAID;
    recorder.take();
    int writes = device_->writes;
    game.update(JTime::fromMilliseconds(16));
    EXPECT_TRUE(game.getGhostList().empty());
    // They are released in the order of the list. Cloud was open before and its count rises to 2;
    // Steam keeps 1.
    EXPECT_EQ(recorder.take(), (Events{opened("Cloud", 2), opened("Steam", 1)}));
    // Both releases share one write.
    EXPECT_EQ(device_->writes, writes + 1);
    EXPECT_TRUE(game.isElementReady("Steam"));

    // Ghost mode stays off outside the light editions.
    game.setGhostMode(true);
    EXPECT_FALSE(game.isGhostMode());
}

TEST_F(GameReactTest, FlagsActAndSave)
{
    Game& game = loadGame("second");
    ASSERT_FALSE(game.isUnlocked());
    // This property must survive the unlocking; it is read back after both calls.
    game.set("new", "0");
    EventRecorder recorder;
    game.setUnlocked(true);
    // Unlocking opens the start elements in the order of their names and sends its own event last.
    // On a package that is already unlocked nothing happens.
    EXPECT_EQ(recorder.take(), (Events{opened("Air"), opened("Earth"), opened("Fire"), opened("Water"),
                                       {"e_game_unlocked", "", 0}}));
    game.setUnlocked(true);
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_EQ(game.getString("new"), "0");
    EXPECT_EQ(SaveView(readSave("second_save.xml")).root()->FirstChildElement("Unlocked")->Attribute("value"),
              std::string("1"));

    int writes = device_->writes;
    // Unlike unlocking, completing is not skipped the second time: each call sends both events and
    // writes the save, so there are four events and two writes.
    game.setCompleted(true);
    game.setCompleted(true);
    Events completed{{"event_check_achievement", "", 0}, {"event_game_complete", "second", 0}};
    Events twice = completed;
    twice.insert(twice.end(), completed.begin(), completed.end());
    EXPECT_EQ(recorder.take(), twice);
    EXPECT_EQ(device_->writes, writes + 2);
    EXPECT_EQ(SaveView(readSave("second_save.xml")).root()->Attribute("completed"), std::string("1"));

    game.setCanOpened(true);
    EXPECT_TRUE(game.canBeOpened());
    EXPECT_EQ(SaveView(readSave("second_save.xml")).root()->FirstChildElement("CanOpened")->Attribute("value"),
              std::string("1"));

    Game& locked = *flow().getGame("quest");
    // Locking a package that is already locked sends nothing. The recorder was last emptied before
    // setCanOpened, so that call was silent too.
    locked.setUnlocked(false);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(GameReactTest, ElementsOfGroupAndMarks)
{
    Game& game = loadGame("first");
    // The list starts with an element in it to show that elementsOfGroup replaces its contents and
    // does not append.
    std::vector<Game::ElementInfo*> list{game.findElement("Fire")};
    game.elementsOfGroup("Vapour", false, list);
    EXPECT_TRUE(list.empty());

    game.elementsOfGroup("Basic", true, list);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Air", "Earth", "Fire", "Water"}));
    game.openElement("Steam", 0, false);
    // With false the whole group is listed, opened or not, but just when at least one of its
    // elements is open; before Steam the same call gave nothing. With true the closed Cloud drops
    // out.
    game.elementsOfGroup("Vapour", false, list);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Cloud", "Steam"}));
    game.elementsOfGroup("Vapour", true, list);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Steam"}));

    game.openElement("Cloud", 0, false);
    game.openElement("Beer", 0, false);
    // The marks are stored in the elements and worked out by this call, so it has to follow the
    // openings.
    game.updateElementMarks();
    struct Marks {
        const char* name;
        bool final;
        bool hasPair;
    };
    // Cloud is no source; Beer pairs with the opened Fire; Steam waits for Air,
    // which is opened, so it pairs too.
    for (const Marks& expected : {Marks{"Fire", false, true}, Marks{"Cloud", true, false},
                                  Marks{"Beer", false, true}, Marks{"Steam", false, true}}) {
        const Game::ElementInfo* element = game.findElement(expected.name);
        EXPECT_EQ(element->isFinal(), expected.final) << expected.name;
        EXPECT_EQ(element->hasPair(), expected.hasPair) << expected.name;
    }
    // Kids-safe mode hides the reactions that use Beer, so it is no longer a source. The mark
    // changes with the next updateElementMarks.
    game.setKidsSafe(true);
    game.updateElementMarks();
    EXPECT_TRUE(game.findElement("Beer")->isFinal());
}

// A group's elements come in the order of their texts in the language, read
// through its letter map ("Ärde" as "Arde"), whatever their names; without a
// localisation the names are the texts.
TEST_F(GameReactTest, ElementsOfGroupComeInTheOrderOfTheirLocalisedNames)
{
    Game& game = loadGame("first");
    std::vector<Game::ElementInfo*> list;
    game.elementsOfGroup("Basic", false, list);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Air", "Earth", "Fire", "Water"}));

    TempDir languages;
    languages.write("EN/interface.xml", "<Localization><String name=\"Air\">Wind</String>"
                                        "<String name=\"Earth\">Ärde</String><String name=\"Fire\">Flame</String>"
                                        "<String name=\"Water\">Sea</String></Localization>");
    languages.write("EN/alphabet.xml", "<Alphabet><Letter name=\"Ä\">A</Letter></Alphabet>");
    Localization localization(languages.path(), "EN");
    localization.setLanguage("EN", nullptr);
    // The previous instance is put back before the local one is destroyed at the end of the test;
    // the check comes after that, so no early exit can leave a dangling pointer.
    Localization* previous = Localization::instance();
    Localization::setInstance(&localization);
    game.elementsOfGroup("Basic", false, list);
    Localization::setInstance(previous);
    // The texts sort as Arde, Flame, Sea, Wind, which is Earth, Fire, Water, Air. Without the
    // letter map "Ärde" would come last by its character code.
    EXPECT_EQ(names(list), (std::vector<std::string>{"Earth", "Fire", "Water", "Air"}));
}
