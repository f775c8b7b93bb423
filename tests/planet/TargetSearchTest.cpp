/*
 * Checks how the search picks the next element to aim for: it counts the reaction passes needed to
 * reach each element, then draws one whose depth lies in a window and which has a planet layer.
 * Some tests call findTarget for the whole search. Others call build and then computeDepths
 * themselves, in that order, to look at the nodes in between.
 */
#include "PlanetTestSupport.h"

#include "core/ConfigKeys.h"
#include "planet/PlanetTargetSearchEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using planettest::PlanetWorld;

TEST(TargetSearch, OnlyElementsInTheDepthWindowWithALayerAreTargets)
{
    PlanetWorld world;
    PlanetTargetSearchEngine engine;
    std::set<std::string> seen;
    // The pick is random, so many seeds are tried and the results gathered. Steam and Lava have
    // layers too but are only one pass away, which is too near.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::srand(seed);
        seen.insert(engine.findTarget({}));
    }
    // Geyser is two passes away but has no layer; Rust needs four passes;
    // Crystal needs an element of another package.
    EXPECT_EQ(seen, (std::set<std::string>{"Metal", "Stone"}));
    // A finished search leaves no nodes behind, which is why the depth tests run its steps one by
    // one.
    EXPECT_TRUE(engine.getNodes().empty());
    // The argument lists names to leave out. When it covers every candidate, the result is an
    // empty string.
    EXPECT_EQ(engine.findTarget({"Stone"}), "Metal");
    EXPECT_EQ(engine.findTarget({"Stone", "Metal"}), "");
}

TEST(TargetSearch, DepthsCountReactionPasses)
{
    PlanetWorld world;
    PlanetTargetSearchEngine engine(2, 3);
    Game& game = world.game("main_game_1");
    engine.build(&game);
    engine.computeDepths(game.getEpisode()->getReactionList().getReactionSet());
    const std::map<std::string, int> expected{{"Air", 0},   {"Steam", 1}, {"Lava", 1},  {"Mud", 1},   {"Dust", 1},
                                              {"Stone", 2}, {"Geyser", 2}, {"Wine", 2}, {"Metal", 3}, {"Vinegar", 3}};
    for (const auto& [name, depth] : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine.getNodes().count(name));
        EXPECT_TRUE(engine.getNodes().at(name)->reached);
        EXPECT_EQ(engine.getNodes().at(name)->depth, depth);
    }
    // With a limit of three passes, Rust keeps its node but is never marked as reached.
    EXPECT_FALSE(engine.getNodes().at("Rust")->reached);
    EXPECT_FALSE(engine.getNodes().at("Crystal")->reached);
    EXPECT_EQ(engine.getNodes().at("Geyser")->element, nullptr);
    EXPECT_NE(engine.getNodes().at("Stone")->element, nullptr);
}

TEST(TargetSearch, MaxDepthOneComputesOnePass)
{
    PlanetWorld world;
    // An engine made without arguments takes its limit from the configuration. One pass finds only
    // elements too near to be targets, so the result is empty.
    world.config().setUInt(cfgkey::planet_max_depth, 1);
    PlanetTargetSearchEngine engine;
    EXPECT_EQ(engine.getMaxDepth(), 1);
    EXPECT_EQ(engine.findTarget({}), "");
}

TEST(TargetSearch, KidsSafeLeavesAdultElementsAndWhatNeedsThemUnreached)
{
    PlanetWorld world;
    world.config().setBool(cfgkey::options_kids_safe, true);
    world.flow().applyKidsSafe();
    world.flow().setCurrentGame("main_game_1");
    PlanetTargetSearchEngine engine(2, 3);
    Game& game = world.game("main_game_1");
    engine.build(&game);
    engine.computeDepths(game.getEpisode()->getReactionList().getReactionSet());
    // Wine is dropped from the nodes altogether. Vinegar stays but cannot be reached, though
    // without the kids-safe option it has depth 3.
    EXPECT_EQ(engine.getNodes().count("Wine"), 0u);
    ASSERT_EQ(engine.getNodes().count("Vinegar"), 1u);
    EXPECT_FALSE(engine.getNodes().at("Vinegar")->reached);
    EXPECT_TRUE(engine.getNodes().at("Metal")->reached);
}

TEST(TargetSearch, ShuffleCanPutEveryCandidateFirst)
{
    PlanetElement element("x");
    PlanetTargetSearchEngine engine(1, 1);
    // The lookup returns the same element for every name, so a missing layer rules nobody out. A
    // is open at depth 0, outside the window of 1 to 1.
    engine.build({"A", "B", "C", "D"}, {"A"}, [&](const std::string&) { return &element; });
    PlanetTargetSearchEngine::ReactionSet reactions;
    ReactionSource sources;
    sources.insert("A");
    sources.insert("A");
    ReactionResult results;
    for (const char* name : {"B", "C", "D"})
        results.insert(name);
    reactions.insert(LogicReactionInfo(sources, results));
    engine.computeDepths(reactions);
    std::set<std::string> firsts;
    for (int first = 0; first < 2; ++first) {
        for (int second = 0; second < 3; ++second) {
            int calls = 0;
            // The first random call returns first and later ones return second. The 2 x 3 = 6
            // pairs match the six orders of three names.
            firsts.insert(engine.pickTarget({}, [&] { return calls++ == 0 ? first : second; }));
        }
    }
    EXPECT_EQ(firsts, (std::set<std::string>{"B", "C", "D"}));
}
