// The sample bundle's package "zarovuda": enough elements reachable from the
// four start elements by two-source reactions, Void among them, and a start
// whose element pool has something to draw.
#include "../screens/ScreensTestSupport.h"
#include "minigames/Zarovuda.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/GameElementInfo.h"
#include "model/LogicElementInfo.h"
#include "model/LogicEpisode.h"
#include "model/LogicReactionInfo.h"
#include "platform/host/HostLoop.h"
#include "platform/host/HostOptions.h"
#include "support/BuildPaths.h"
#include "tutorial/PairReaction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

TEST(DirectMatchSampleTest, TheSamplePackageReachesVoidAndStartsWithSomethingToDraw)
{
    // The options belong to the shared `HostLoop`, so they are kept here and put back at the end.
    // The inner block makes the game and the environment go away before that.
    const HostOptions previous = HostLoop::instance().options();
    HostOptions options = previous;
    options.seedGiven = true;
    options.seed = 3;
    HostLoop::instance().setOptions(options);
    {
        ScreensEnvironment env;
        env.makeCurrentGame(BuildPaths::bundleDir() + "/data", "main_game_1");
        Game* package = env.application().getGameFlow()->getGame("zarovuda");
        ASSERT_NE(package, nullptr);
        EXPECT_EQ(package->getEpisode()->getGameType(), "zarovuda");

        std::vector<PairReaction> pairs;
        for (const LogicReactionInfo& reaction : package->getAvailableReactions()) {
            if (isPairReaction(reaction))
                pairs.push_back(makePairReaction(reaction));
        }
        bool twoResults = false;
        bool threeResults = false;
        bool selfPair = false;
        for (const PairReaction& pair : pairs) {
            // A second result without a third means exactly two results, so one reaction cannot
            // satisfy both this flag and the next.
            twoResults = twoResults || (!pair.result2.empty() && pair.result3.empty());
            threeResults = threeResults || !pair.result3.empty();
            selfPair = selfPair || pair.source1 == pair.source2;
        }
        EXPECT_TRUE(twoResults && threeResults && selfPair);

        std::set<std::string> reached{"Fire", "Water", "Earth", "Air"};
        // A reaction may need an element that a later one in the list makes, so passes repeat
        // until one adds nothing. The loop ends because the set only grows and the result names
        // are finite.
        for (bool grew = true; grew;) {
            grew = false;
            for (const PairReaction& pair : pairs) {
                if (reached.count(pair.source1) == 0 || reached.count(pair.source2) == 0)
                    continue;
                // `grew` stands last on purpose: placed first, it would short-circuit the insert
                // once true, and further results would be skipped in that pass.
                for (const std::string* result : {&pair.result1, &pair.result2, &pair.result3})
                    grew = (!result->empty() && reached.insert(*result).second) || grew;
            }
        }
        // The count includes the four start elements.
        EXPECT_GE(reached.size(), 101u);
        EXPECT_EQ(reached.count("Void"), 1u);
        bool adult = false;
        for (const std::string& name : reached) {
            const Game::ElementInfo* element = package->findElement(name);
            // A reaction may name an element the package does not know, so null is passed over.
            adult = adult || (element != nullptr && element->isAdult());
        }
        EXPECT_TRUE(adult);

        // A fresh start deals a full field from the start list's pool.
        Zarovuda game;
        // Declared after `env`, the game is destroyed before the environment it uses.
        game.willAppear();
        for (int i = 0; i < 240; ++i)
            game.update(JTime::fromSeconds(1.0 / 60.0));
        // Four seconds of frames have run by now, but tiles may still be falling, so both grids
        // are added up: 6 × 7 = 42.
        EXPECT_EQ(game.countTiles(game.restingGrid()) + game.countTiles(game.fallingGrid()), 42);
        bool drawable = false;
        for (const auto& entry : game.getPool().entries())
            drawable = drawable || !entry.excluded;
        EXPECT_TRUE(drawable);
        game.willDisappear();
    }
    HostLoop::instance().setOptions(previous);
}
