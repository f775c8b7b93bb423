#include "application/Application.h"
#include "core/Config.h"
#include "model/LogicGame.h"
#include "ModelTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// A game file fixture read through a bundle device, with an application whose
// configuration answers "$config." symbols.
class LogicGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application_.setDataRoot(folders_.file("bundle"));
        application_.setDocumentsRoot(folders_.file("documents"));
        application_.createConfig();
        Application::setInstance(&application_);
    }
    void TearDown() override { Application::setInstance(nullptr); }

    void setConfig(const std::string& key, const std::string& value)
    {
        application_.getConfig()->setString(key, value);
    }

    ScopedBundleDevice device_{modelFixtures()};
    TempDir folders_;
    Application application_;
};

} // namespace

TEST_F(LogicGameTest, BuildsPackagesLinksAndChains)
{
    LogicGame game;
    game.load("game/zemble_orin.xml");

    EXPECT_EQ(game.getFirstPackageName(), "A");
    EXPECT_EQ(game.getPackageNames(), (std::set<std::string>{"A", "A2", "B", "B2", "Broken", "C", "C2", "D", "P", "Q",
                                                             "R", "Ring1", "Ring2", "S", "Y"}));
    EXPECT_EQ(game.getChain("B", false), (Names{"A", "B"}));
    EXPECT_EQ(game.getChain("B", true), (Names{"A", "B", "C"}));
    EXPECT_EQ(game.getChain("A", false), (Names{"A"}));
    EXPECT_EQ(game.getPrevious("C"), "B");
    EXPECT_EQ(game.getPrevious("A"), "");
    EXPECT_EQ(game.getNext("A"), "B");
    EXPECT_EQ(game.getNext("C"), "");
    EXPECT_EQ(game.getNext("unknown"), "");
    // A "next" that is no package ends the chain; two packages naming one "next".
    EXPECT_EQ(game.getChain("D", true), (Names{"D"}));
    EXPECT_EQ(game.getChain("S", true), (Names{"P", "S"}));
    EXPECT_EQ(game.getChain("R", true), (Names{"R", "S"}));
    EXPECT_EQ(game.getPrevious("S"), "P");
    // A ring entered from outside ends where it would repeat; a closed ring is in
    // no chain, which gives the last chain (chains are listed by first name).
    EXPECT_EQ(game.getChain("C2", true), (Names{"A2", "B2", "C2"}));
    EXPECT_EQ(game.getChain("B2", false), (Names{"A2", "B2"}));
    EXPECT_EQ(game.getChain("Ring1", true), (Names{"Y"}));
    EXPECT_EQ(game.getChain("unknown", false), (Names{"Y"}));

    // Flags set on the episodes; the second "A" changed nothing.
    LogicEpisode* a = game.getEpisode("A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isUnlocked());
    EXPECT_TRUE(a->canOpen()); // no "canopened"
    EXPECT_FALSE(a->isResetNext());
    EXPECT_EQ(a->getElementList().getMap().size(), 3u); // read from "episode.xml" beside the game file
    EXPECT_EQ(a->getSaveName(), "episode_save.xml");
    EXPECT_FALSE(game.getEpisode("B")->canOpen()); // "0"
    EXPECT_TRUE(game.getEpisode("B")->isResetNext());
    EXPECT_FALSE(game.getEpisode("B")->isUnlocked());
    EXPECT_FALSE(game.getEpisode("C")->canOpen()); // "2"
    EXPECT_EQ(game.getEpisode("C")->getInheritProgress(), "A,B");
    EXPECT_FALSE(game.getEpisode("R")->isUnlocked()); // "yes" is no number: the default
    EXPECT_FALSE(game.getEpisode("Q")->isUnlocked());
    EXPECT_FALSE(game.getEpisode("Broken")->isUnlocked()); // a syntax error is false
    EXPECT_EQ(game.getEpisode("X"), nullptr);
    EXPECT_EQ(game.getEpisode("NoFile"), nullptr);
    EXPECT_EQ(game.getEpisode(""), nullptr);
}

TEST_F(LogicGameTest, ConditionsAreEvaluatedAtEachLoadAndALoadReplacesEverything)
{
    LogicGame game;
    game.load("game/zemble_orin.xml");
    LogicEpisode* firstQ = game.getEpisode("Q");
    ASSERT_NE(firstQ, nullptr);
    EXPECT_FALSE(firstQ->isUnlocked());

    setConfig("q_open", "1");
    EXPECT_FALSE(game.getEpisode("Q")->isUnlocked()); // only a load evaluates
    setConfig("x_on", "1");
    game.load("game/zemble_orin.xml");
    EXPECT_TRUE(game.getEpisode("Q")->isUnlocked());
    EXPECT_NE(game.getEpisode("X"), nullptr);
    EXPECT_EQ(game.getEpisode("Y"), nullptr);
    // The chains come from the second load alone.
    EXPECT_EQ(game.getChain("Y", true), (Names{"X"}));
    EXPECT_EQ(game.getChain("B", true), (Names{"A", "B", "C"}));

    game.clear();
    EXPECT_TRUE(game.getPackageNames().empty());
    EXPECT_EQ(game.getChain("A", true), Names{});
    EXPECT_EQ(game.getNext("A"), "");
    EXPECT_EQ(game.getFirstPackageName(), "A"); // clear keeps it

    game.load("game/missing.xml");
    EXPECT_TRUE(game.getPackageNames().empty());
    EXPECT_EQ(game.getChain("A", false), Names{});
}

TEST_F(LogicGameTest, FirstPackageNameComesFromTheFirstPackageWhenItIsCreated)
{
    LogicGame game;
    game.load("game/first_skipped.xml");
    EXPECT_EQ(game.getFirstPackageName(), ""); // although "Shown" exists
    EXPECT_NE(game.getEpisode("Shown"), nullptr);

    setConfig("x_on", "1");
    game.load("game/first_skipped.xml");
    EXPECT_EQ(game.getFirstPackageName(), "Hidden");
    EXPECT_EQ(game.getChain("Shown", true), (Names{"Hidden", "Shown"}));

    setConfig("x_on", "0");
    game.load("game/first_skipped.xml");
    EXPECT_EQ(game.getFirstPackageName(), "Hidden"); // kept from the earlier load
    EXPECT_EQ(game.getEpisode("Hidden"), nullptr);
    EXPECT_EQ(game.getChain("Shown", true), (Names{"Shown"}));
}
