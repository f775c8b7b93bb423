// The sample bundle played through the game flow and the platform's device,
// into an empty documents folder.
#include "GameTestSupport.h"

#include "model/LogicEpisode.h"
#include "platform/ios/iOSDevice.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Events = std::vector<SeenEvent>;

class GameBundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device goes in before the first application is built and comes out after the last
        // one is destroyed, so no application here runs without it.
        Device::setInstance(new iOSDevice(documents_.path()));
        start();
        // Fixed after the first load, so the reactions of a test share one time; a second start()
        // inside a test runs under the fixed clock too.
        GameClock::fix(1700000000);
    }
    void TearDown() override
    {
        GameClock::release();
        // Cleared before the object is destroyed, so the global instance does not point at a dead
        // application.
        Application::setInstance(nullptr);
        application_.reset();
        Device::setInstance(nullptr);
    }

    // A new application over the bundle: every package is built and loaded.
    void start()
    {
        Application::setInstance(nullptr);
        // On a restart the new application is built before the assignment destroys the old one;
        // the instance is null meanwhile.
        application_ = std::make_unique<Application>();
        application_->setDataRoot(BuildPaths::bundleDir());
        application_->setDocumentsRoot(documents_.path());
        application_->createConfig();
        // Roots and config are set before the application becomes the instance, and load() comes
        // last because it reads the packages through them.
        Application::setInstance(application_.get());
        application_->getGameFlow()->load();
    }

    Game& game(const std::string& name)
    {
        Game* found = application_->getGameFlow()->getGame(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    std::string save() const { return TempDir::read(documents_.file("main_game_1_save.xml")); }

    // The events of making a reaction whose result is new.
    static Events newResult(Game& game, const std::string& result, const std::string& results)
    {
        // Call this before react(): the group check looks at the state the reaction is about to
        // change.
        Events events{{"event_element_opened", result, 1}};
        const std::string& group = game.findElement(result)->getGroup();
        if (game.getOpenedAvailableGroups().count(group) == 0)
            events.push_back({"e_group_opened", group, 0});
        events.push_back({"event_element_reaction", results, 1});
        return events;
    }

    // Declared before application_, so the folder outlives it, and kept across start(), which lets
    // a restart find the earlier saves.
    TempDir documents_;
    std::unique_ptr<Application> application_;
};

} // namespace

TEST_F(GameBundleTest, EveryPackageWritesItsSaveFile)
{
    const GameFlow& flow = *application_->getGameFlow();
    // The main chain, a quest, a puzzle, the two mini-games, the four event packages.
    ASSERT_EQ(flow.getGames().size(), 12u);
    // Nothing has been played, so these files come from the load alone.
    for (const auto& [name, package] : flow.getGames()) {
        const std::string& file = package->getEpisode()->getSaveName();
        ASSERT_FALSE(file.empty()) << name;
        EXPECT_TRUE(std::filesystem::exists(documents_.file(file))) << name;
    }
}

TEST_F(GameBundleTest, ReactionsInTheFirstPackageAreSavedAndReadBack)
{
    Game& first = game("main_game_1");
    EventRecorder recorder;

    Events expected = newResult(first, "Steam", "Steam");
    first.react(ReactionSource("Water", "Fire"));
    EXPECT_EQ(recorder.take(), expected);
    // The swapped pair is the same reaction: its count goes to 2 and no element is opened again.
    first.react(ReactionSource("Fire", "Water"));
    EXPECT_EQ(recorder.take(), (Events{{"event_element_reaction", "Steam", 2}}));
    {
        SaveView view(save());
        EXPECT_EQ(view.attr("Steam", "count"), "2");
        auto made = view.reactions("AllReactions");
        ASSERT_EQ(made.size(), 1u);
        // Made first as Water and Fire, yet saved in sorted order.
        EXPECT_EQ(made[0].sources, "Fire,Water");
        EXPECT_EQ(made[0].results, "Steam");
        EXPECT_EQ(made[0].count, "2");
        // The same reaction twice in a row takes one place in the list.
        EXPECT_EQ(view.reactions("LastReactions").size(), 1u);
    }

    first.react(ReactionSource("Earth", "Fire"));
    first.react(ReactionSource("Fire", "Water"));
    // Steam, Lava's pair, Steam again: a repeat is listed anew once another reaction came between.
    EXPECT_EQ(SaveView(save()).reactions("LastReactions").size(), 3u);

    first.react(ReactionSource("Water", "Water"));
    recorder.take();
    // Salt is the one new result, so it alone is announced as opened, while both results are
    // counted: Steam goes from 3 to 4.
    expected = newResult(first, "Salt", "Salt,Steam");
    first.react(ReactionSource("Fire", "Sea"));
    EXPECT_EQ(recorder.take(), expected);
    EXPECT_EQ(first.findElement("Salt")->getCount(), 1);
    EXPECT_EQ(first.findElement("Steam")->getCount(), 4);

    const std::string before = save();
    // A pair without a reaction sends no event and leaves the save the same byte for byte.
    first.react(ReactionSource("Lava", "Lava"));
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_EQ(save(), before);

    // A restart reads the package back from its file.
    start();
    // Fetched again, because the reference taken earlier belonged to the destroyed application.
    Game& again = game("main_game_1");
    EXPECT_EQ(again.findElement("Steam")->getCount(), 4);
    EXPECT_EQ(again.findElement("Salt")->getCount(), 1);
    EXPECT_EQ(again.getMadeReactions().size(), 4u);
    // Four different reactions, but five entries, since Fire and Water appear twice.
    EXPECT_EQ(again.getLastReactions().size(), 5u);
    // Written again by the load: the same elements and reactions.
    SaveView written(save()), earlier(before);
    EXPECT_EQ(written.elementNames(), earlier.elementNames());
    EXPECT_EQ(written.reactions("AllReactions").size(), 4u);
    EXPECT_EQ(written.reactions("LastReactions").size(), 5u);
    EXPECT_EQ(written.attr("Steam", "count"), "4");
}
