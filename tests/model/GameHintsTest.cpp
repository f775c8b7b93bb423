/*
 * Covers the hints a package gives, its progress figures, the counters of new elements, and the
 * two ways of loading a package again: reset and re-enter. Hints depend on which elements are
 * opened and on a set of reactions already hinted, which getHintReaction fills as it answers, so
 * the order of calls matters. A reset clears the package's state and takes over elements from the
 * other package, while re-entering reads the save back.
 */
#include "GameTestSupport.h"

#include "model/LogicCondition.h"
#include "model/LogicEpisode.h"
#include "model/NewElementMng.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class GameHintsTest : public StateTest {};

// Gives the sources as one text in alphabetical order, such as "Air,Fire", so a reaction can be
// compared whichever way its pair was written.
std::string sourcesOf(const LogicReactionInfo& reaction)
{
    return reaction.getSources().toString();
}

} // namespace

TEST_F(GameHintsTest, HintsDoNotRepeatUntilTheChoiceRunsDry)
{
    Game& game = loadGame("first");
    // Left with two reactions that open something new: Earth+Fire and Air+Fire.
    for (const char* name : {"Steam", "Sea", "Salt", "Cloud"})
        game.openElement(name, 0, false);
    const std::set<std::string> candidates{"Earth,Fire", "Air,Fire"};

    // The order of the two hints is left open, so they are compared as a set: both candidates must
    // appear, which means that neither came twice.
    std::string first = sourcesOf(game.getHintReaction());
    std::string second = sourcesOf(game.getHintReaction());
    EXPECT_EQ((std::set<std::string>{first, second}), candidates);
    // Both candidates are used up by now, so the hinted set is emptied and the choice starts over.
    // It then holds just this third hint, hence the size of 1.
    std::string third = sourcesOf(game.getHintReaction());
    EXPECT_EQ(candidates.count(third), 1u);
    EXPECT_EQ(game.getHintedReactions().size(), 1u);
}

TEST_F(GameHintsTest, GhostSourcesAreHintedOnlyByTheFallback)
{
    Game& game = loadGame("first");
    for (const char* name : {"Sea", "Salt", "Lava", "Stone", "Energy", "Beer", "Ale"})
        game.openElement(name, 0, false);
    // The second argument is the time at which a ghost becomes ready; 0 opens the element at once,
    // as in the loop above.
    game.openElement("Steam", kNow + 600, false);
    // Only Air+Steam opens something new, and Steam is a ghost.
    EXPECT_TRUE(game.getHintReaction().getSources().isEmpty());
    // The fallback accepts the ghost source that the strict choice refused, and it records its
    // hint as well, so asking again finds nothing left.
    LogicReactionInfo any = game.getAnyHintReaction();
    EXPECT_EQ(sourcesOf(any), "Air,Steam");
    EXPECT_EQ(any.getResults().toString(), "Cloud");
    // Exhausted, while the strict choice has nothing: empty, the hinted set emptied.
    EXPECT_TRUE(game.getAnyHintReaction().getSources().isEmpty());
    EXPECT_TRUE(game.getHintedReactions().empty());
}

TEST_F(GameHintsTest, Progress)
{
    Game& game = loadGame("first");
    // Until the save version is 2 the progress is a fixed 0 of 1, which keeps the total above zero
    // for a caller that divides by it.
    EXPECT_EQ(game.getProgress(false, false), Game::Progress(0, 1)) << "save version is not 2";
    game.setSaveVersion(2);
    // 13 elements, 4 of them start elements.
    EXPECT_EQ(game.getProgress(false, false), Game::Progress(0, 9));
    // Either flag alone brings the start elements into both figures: 0 + 4 opened of 9 + 4.
    EXPECT_EQ(game.getProgress(true, false), Game::Progress(4, 13));
    EXPECT_EQ(game.getProgress(false, true), Game::Progress(4, 13));
    game.openElement("Steam", 0, false);
    game.openElement("Cloud", kNow + 60, false); // a ghost is not counted as opened
    EXPECT_EQ(game.getProgress(false, false), Game::Progress(1, 9));
    game.setKidsSafe(true);
    // Kids-safe mode takes two elements out of the total, 9 - 2 = 7, and Steam still counts as
    // opened.
    EXPECT_EQ(game.getProgress(false, false), Game::Progress(1, 7));
    // Salt is the only quest element: once it is ready the package is done.
    game.openElement("Salt", 0, false);
    EXPECT_EQ(game.getProgress(false, false), Game::Progress(1, 1));

    Game& quest = *flow().getGame("quest");
    quest.setSaveVersion(2);
    // The quest package reports a total of 120, which is not the number of its elements.
    EXPECT_EQ(quest.getProgress(false, false).second, 120u);

    Game& second = *flow().getGame("second");
    // The completed flag is enough for 1 of 1; no element has been opened for it here.
    second.setCompleted(true);
    EXPECT_EQ(second.getProgress(false, false), Game::Progress(1, 1));
}

TEST(NewElementMng, Counters)
{
    NewElementMng counters;
    counters.add("Fire", 1);
    counters.add("Fire", 1);
    EXPECT_EQ(counters.getCount("Fire"), 2);
    // remove drops the whole counter and returns how many names it removed, not the count of 2 it
    // held. An unknown name gives 0.
    EXPECT_EQ(counters.remove("Fire"), 1u);
    EXPECT_EQ(counters.getCount("Fire"), 0);
    EXPECT_EQ(counters.remove("Water"), 0u);
}

TEST_F(GameHintsTest, ResetInheritsTheOtherPackagesElements)
{
    Game& first = loadGame("first");
    first.react(pair("Fire", "Water"));
    first.react(pair("Water", "Water"));
    first.openElement("Beer", 0, false);
    first.setKidsSafe(true); // Beer is then not available and not inherited

    Game& second = *flow().getGame("second");
    // From here "second" gets one piece of each kind of state that a reset must clear: a reaction,
    // a property, a counter, a hint and a completed condition.
    second.react(pair("Air", "Water"));
    second.set("userData", "score = 3;");
    // The qualified name picks the add of the NewElementMng base of Game.
    second.NewElementMng::add("Cold", 2);
    second.getHintReaction();
    // The reference is used again after the reset, so the reset has to put the condition back in
    // place and not replace the object.
    LogicCondition& intro = *second.getEpisode()->getConditions().at("intro");
    intro.setCompleted();

    EventRecorder recorder;
    second.load(Game::LOAD_RESET);
    // The reset event comes last, so a listener finds the package already rebuilt.
    EXPECT_EQ(recorder.events.back(), (SeenEvent{"event_game_reset", "second", 0}));

    std::vector<std::string> opened;
    for (const auto& [name, element] : second.getOpenedElements()) {
        opened.push_back(name);
        EXPECT_EQ(element->getCount(), 1) << name;
        EXPECT_EQ(element->getInitial(), 1) << name;
    }
    // The four start elements are joined by Steam and Sea from "first". Inherited elements count
    // as start elements with a count of 1; the loop visits them by name, which gives this order.
    EXPECT_EQ(opened, (std::vector<std::string>{"Air", "Earth", "Fire", "Sea", "Steam", "Water"}));
    EXPECT_EQ(second.getProperties(), (StringStringProperty::Map{{"HINT_USED", "0"}}));
    EXPECT_EQ(second.getCount("Cold"), 0);
    EXPECT_TRUE(second.getHintedReactions().empty());
    EXPECT_FALSE(intro.isCompleted());
    EXPECT_TRUE(second.getMadeReactions().empty());
    // The number of resets lives in the config and not in the package, so it survives the reset
    // and reaches 2 after the next one.
    EXPECT_EQ(config().getUInt("second_reset_count"), 1u);

    SaveView save(readSave("second_save.xml"));
    EXPECT_EQ(save.elementNames(), opened);
    EXPECT_TRUE(save.reactions("AllReactions").empty());

    second.load(Game::LOAD_RESET);
    EXPECT_EQ(config().getUInt("second_reset_count"), 2u);
}

TEST_F(GameHintsTest, ReenterReadsTheSaveWithoutWriting)
{
    Game& game = loadGame("first");
    game.react(pair("Fire", "Water"));
    LogicCondition& intro = *game.getEpisode()->getConditions().at("intro");
    intro.setCompleted();
    // The reaction has already saved, so counting starts after it and a write can come from the
    // load alone.
    int writes = device_->writes;
    game.load(Game::LOAD_REENTER);
    EXPECT_EQ(device_->writes, writes);
    EXPECT_TRUE(game.findElement("Steam")->isOpened());
    EXPECT_FALSE(intro.isCompleted()) << "initial conditions run again";
    EXPECT_TRUE(game.hasActiveCondition());
    ASSERT_NE(game.getActiveCommand(), nullptr);
    // With its condition no longer completed, the episode starts from its first command again.
    EXPECT_EQ(game.getActiveCommand()->cmd, "show_teaser");
}
