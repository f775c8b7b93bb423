// The rule set over fixture packages: one table of the rules, each case a
// package state, a key and the achievements it unlocks; then the rules that
// walk the reactions and the checker through the manager's events.
#include "AchievementsTestSupport.h"

#include "core/EventDispatcher.h"
#include "model/Game.h"
#include "model/GameElementInfo.h"
#include "model/ReactionSource.h"
#include "social/AchievementsCheckerZembleOrin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string fixtureData()
{
    return BuildPaths::fixturesDir() + "/social/achievements/data";
}

// One row of the rule table: the state to set up, the key handed to the checker and the complete
// set of ids that must be done afterwards. An extra unlock fails the case just as a missing one
// does.
struct RuleCase {
    const char* what;
    const char* current;  // empty: no current game
    std::vector<std::string> completed;
    // Hints used per package, stored as text in that package's HINT_USED value before the manager
    // is made.
    std::map<std::string, int> hints;
    std::vector<std::pair<std::string, int>> opened;  // name, made count
    // Only the number of groups matters; the test makes up their names.
    size_t groups;
    const char* key;
    std::vector<std::string> unlocked;
};

// Opened elements made for the case (the manager hands the checker copies).
struct OpenedSet {
    // The map holds plain pointers and the vector owns the elements. Each element lives on the
    // heap, so the pointers stay valid when the vector grows, but the set has to outlive the check
    // call.
    explicit OpenedSet(const std::vector<std::pair<std::string, int>>& names)
    {
        for (const auto& [name, count] : names) {
            auto element = std::make_unique<Game::ElementInfo>();
            element->setCount(count);
            // The pointer is taken before the move on the next line, which leaves the unique_ptr
            // empty.
            map[name] = element.get();
            owned.push_back(std::move(element));
        }
    }
    std::vector<std::unique_ptr<Game::ElementInfo>> owned;
    Game::ElementMap map;
};

std::vector<std::pair<std::string, int>> manyElements(int count)
{
    std::vector<std::pair<std::string, int>> names;
    // Names such as E0 and E1 match no rule about a particular element, so these cases test the
    // count alone.
    for (int i = 0; i < count; ++i)
        names.push_back({"E" + std::to_string(i), 1});
    return names;
}

std::vector<std::string> doneIds(const AchievementsMng& manager)
{
    std::vector<std::string> ids;
    // The ids come out in the container's order. Callers compare against a sorted list, so this
    // depends on the manager iterating by id.
    for (const auto& [id, achievement] : manager.getAchievements())
        if (achievement->done)
            ids.push_back(id);
    return ids;
}

TEST(AchievementsRules, EachRuleUnlocksOnItsCondition)
{
    // Rules with a limit have rows on both sides of it: six and five opened, ten and nine groups,
    // three and four times made. A reaction key lists two sources, then the results, separated by
    // commas. Hints for the fourth package are summed over all four, so 1 + 1 = 2 still earns
    // 605942 and 2 + 1 = 3 doesn't. The seven drinks also pass the limit of six opened elements,
    // hence the additional 605732.
    const std::vector<RuleCase> cases = {
        {"follower", "", {}, {}, {}, 0, "Follower", {"605982"}},
        {"fan club member", "", {}, {}, {}, 0, "Fan Club Member\n", {"605962"}},
        {"reviewer only arms", "", {}, {}, {}, 0, "Reviewer", {}},
        {"an element with itself", "", {}, {}, {}, 0, "A,A,B,\n", {"605892"}},
        {"two different sources", "", {}, {}, {}, 0, "A,B,C,\n", {}},
        {"first result made three times", "", {}, {}, {{"Steam", 3}}, 0, "Fire,Water,Steam,\n", {"605872"}},
        {"first result made four times", "", {}, {}, {{"Steam", 4}}, 0, "Fire,Water,Steam,\n", {}},
        {"mana leaves the result cell empty", "", {}, {}, {{"5", 3}, {"", 3}}, 0, "Mana,5", {}},
        {"six opened", "", {}, {}, manyElements(6), 0, "", {"605732"}},
        {"five opened", "", {}, {}, manyElements(5), 0, "", {}},
        {"ten groups", "", {}, {}, {}, 10, "", {"605742"}},
        {"nine groups", "", {}, {}, {}, 9, "", {}},
        {"life and human in a main package", "main_game_2", {}, {}, {{"Life", 1}, {"Human", 1}}, 0, "", {"605752", "605762"}},
        {"games in a main package", "main_game_1", {}, {}, {{"Games", 1}}, 0, "", {"605812"}},
        {"life in a quest", "quest_1", {}, {}, {{"Life", 1}}, 0, "", {}},
        {"life without a current game", "", {}, {}, {{"Life", 1}}, 0, "", {}},
        {"finished quest is current", "quest_1", {"quest_1"}, {}, {}, 0, "Anything", {"740512"}},
        {"finished quest not current", "main_game_1", {"quest_1"}, {}, {}, 0, "", {}},
        {"first package with one hint", "", {"main_game_1"}, {{"main_game_1", 1}}, {}, 0, "", {"605772", "605822"}},
        {"first package with two hints", "", {"main_game_1"}, {{"main_game_1", 2}}, {}, 0, "", {"605772"}},
        {"second and third packages", "", {"main_game_2", "main_game_3"}, {}, {}, 0, "", {"605782", "605792"}},
        {"fourth with two hints over the four", "", {"main_game_4"}, {{"main_game_1", 1}, {"main_game_3", 1}}, {}, 0, "", {"605802", "605942"}},
        {"fourth with three hints over the four", "", {"main_game_4"}, {{"main_game_2", 2}, {"main_game_4", 1}}, {}, 0, "", {"605802"}},
        {"all drinks", "", {}, {}, {{"White russian", 1}, {"Tequila", 1}, {"Rum", 1}, {"Absinthe", 1}, {"B52", 1}, {"Beer", 1}, {"Vodka", 1}}, 0, "", {"605732", "605852"}},
        {"six drinks", "", {}, {}, {{"White russian", 1}, {"Tequila", 1}, {"Rum", 1}, {"Absinthe", 1}, {"B52", 1}, {"Beer", 1}}, 0, "", {"605732"}},
        {"darkness in the fourth", "main_game_4", {}, {}, {{"Chaos", 1}, {"Death", 1}, {"Darkness", 1}}, 0, "", {"605832"}},
        {"darkness in the third", "main_game_3", {}, {}, {{"Chaos", 1}, {"Death", 1}, {"Darkness", 1}}, 0, "", {}},
        {"all four without every reaction", "", {"main_game_1", "main_game_2", "main_game_3", "main_game_4"}, {{"main_game_1", 5}}, {}, 0, "", {"605772", "605782", "605792", "605802"}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh environment for each case, so that no done flag, completed package or save file
        // carries over to the next.
        AchievementsEnvironment env;
        env.useGameData(fixtureData());
        GameFlow& flow = *env.application().getGameFlow();
        // For an empty name no game is selected at all, which is itself a state under test: "Life"
        // without a current game unlocks nothing.
        if (*c.current != '\0')
            flow.setCurrentGame(c.current);
        for (const std::string& name : c.completed)
            flow.getGame(name)->setCompleted(true);
        for (const auto& [name, hints] : c.hints)
            flow.getGame(name)->set("HINT_USED", std::to_string(hints));
        AchievementsMng manager;
        OpenedSet opened(c.opened);
        Game::GroupMap groups;
        // The group pointers are null because the rule is tested on the size of the map.
        for (size_t i = 0; i < c.groups; ++i)
            groups["G" + std::to_string(i)] = nullptr;
        // Calls the checker directly with the case's own maps. No event is involved, so
        // registration isn't needed here.
        AchievementsCheckerZembleOrin().check(manager, c.key, opened.map, groups);
        std::vector<std::string> expected = c.unlocked;
        // The rows list ids in any order, while doneIds follows the manager's order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(doneIds(manager), expected);
    }
}

TEST(AchievementsRules, EveryReactionMadeAfterTheFourPackagesUnlocksTheCollector)
{
    AchievementsEnvironment env;
    env.useGameData(fixtureData());
    GameFlow& flow = *env.application().getGameFlow();
    flow.setCurrentGame("main_game_1");
    Game& game = *flow.getCurrentGame();
    // All reactions are made in the first package, in this order, and fill the current game's own
    // sets. They are what sets this test apart from the last table row, where the four packages
    // are complete but 605842 stays locked.
    for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
             {"Fire", "Water"}, {"Water", "Water"}, {"Earth", "Fire"}, {"Sea", "Lava"}, {"Life", "Earth"},
             {"Air", "Fire"}, {"Human", "Fire"}, {"Death", "Air"}})
        game.react(ReactionSource(a, b));
    for (const char* name : {"main_game_1", "main_game_2", "main_game_3", "main_game_4"})
        flow.getGame(name)->setCompleted(true);
    registerAchievementsChecker();
    AchievementsMng manager;
    // The key describes the last pair made above, in the form of two sources and a result. It goes
    // in the event's second value; the first stays empty.
    sendNamedEvent(kEventCheckAchievement, EventValue(), EventValue("Death,Air,Darkness,\n"));
    EXPECT_TRUE(manager.isDone("605842"));
    // Made through the manager's events: the checker saw the current game's sets.
    EXPECT_TRUE(manager.isDone("605732"));
    EXPECT_TRUE(manager.isDone("605752"));
    EXPECT_TRUE(manager.isDone("605762"));
}

TEST(AchievementsRules, ManaAndStoreEventsRunTheRuleSet)
{
    registerAchievementsChecker();
    AchievementsEnvironment env;
    AchievementsMng manager;
    // A purchase unlocks the same achievement as the "Fan Club Member" key in the table.
    sendNamedEvent(kEventInappBuy);
    EXPECT_TRUE(manager.isDone("605962"));
    // The cast fixes the type of the amount to a 64-bit integer. Spending mana runs the rules too,
    // but the list afterwards still holds only the purchase's achievement.
    sendNamedEvent(kManaSubtracted, EventValue(), EventValue(static_cast<int64_t>(5)));
    EXPECT_EQ(doneIds(manager), std::vector<std::string>{"605962"});
}

} // namespace
