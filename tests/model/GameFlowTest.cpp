/*
 * Checks how the game flow handles several packages at once: looking them up, switching the
 * current one, counting elements, caching reactions and working out light values. Most tests call
 * flow().load() first, change a package through react, openElement or setUnlocked, and then ask
 * the flow for the total. The packages have save files and share one config, so a test can prepare
 * either before a call and look at it afterwards. The light tests work through config keys and the
 * device's game type, which the getters read afresh on each call.
 */
#include "GameTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/Factory.h"
#include "model/GameClasses.h"
#include "model/LogicEpisode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace {

class GameFlowTest : public StateTest {};

} // namespace

TEST_F(GameFlowTest, GameClassesByType)
{
    // Registration comes before the first create, since the factory looks classes up by name.
    registerGameClasses();
    for (const char* name : {"GAME", "game", "main"}) {
        std::unique_ptr<Game> game(im::Factory::create<Game>(name));
        ASSERT_NE(game, nullptr) << name;
        // The exact type is compared, so a class derived from Game would not pass.
        EXPECT_EQ(typeid(*game), typeid(Game)) << name;
    }
    EXPECT_EQ(im::Factory::create<Game>("quest"), nullptr);

    // "quest" has no class in the factory, yet the package of that type loads: the flow gives it a
    // plain Game and keeps the type as text.
    flow().load();
    Game* quest = flow().getGame("quest");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(typeid(*quest), typeid(Game));
    EXPECT_EQ(quest->getGameType(), "quest");
    EXPECT_FALSE(quest->isMainGame());
    // An empty name and an unknown one both give null, so callers must check the pointer before
    // using it.
    EXPECT_EQ(flow().getGame(""), nullptr);
    EXPECT_EQ(flow().getGame("nowhere"), nullptr);
}

TEST_F(GameFlowTest, CurrentGame)
{
    flow().load();
    // Loading the packages does not choose one; the current game stays null until setCurrentGame
    // is called with a known name.
    EXPECT_EQ(flow().getCurrentGame(), nullptr);
    Game& first = *flow().getGame("first");
    first.react(pair("Fire", "Water"));

    // An unknown name is not stored: with nothing current before, the current name stays empty.
    flow().setCurrentGame("nowhere");
    EXPECT_EQ(flow().getCurrentGameName(), "");

    flow().setCurrentGame("second");
    EXPECT_EQ(flow().getCurrentGame(), flow().getGame("second"));
    EXPECT_TRUE(flow().isMainGameCurrent());
    // The first package remembers the main package to play, in its save too.
    EXPECT_EQ(first.getString("initgame_params_episode_name"), "second");
    EXPECT_NE(readSave("first_save.xml").find("<Property key=\"initgame_params_episode_name\">second</Property>"),
              std::string::npos);

    // The same name again reads nothing.
    Game& second = *flow().getGame("second");
    // Snow is opened in memory and does not reach the save, which makes it a probe for reloading:
    // it stays open while the file is left alone and is closed once the file is read again.
    second.openElement("Snow", 0, false);
    flow().setCurrentGame("second");
    EXPECT_TRUE(second.findElement("Snow")->isOpened());

    // Another name reads the save file again.
    flow().setCurrentGame("quest");
    EXPECT_FALSE(flow().isMainGameCurrent());
    flow().setCurrentGame("second");
    EXPECT_FALSE(second.findElement("Snow")->isOpened());
}

TEST_F(GameFlowTest, SavedProgressUnlocksAtLoad)
{
    // Both saves must exist before load(), because the unlocked state is derived from their
    // elements while loading. Snow is no start element, so it counts as progress; Fire below is
    // marked initial and does not.
    writeSave("second_save.xml", "<Save save_version=\"2\"><ElementList>"
                                 "<Element name=\"Snow\" count=\"1\"/></ElementList></Save>");
    writeSave("quest_save.xml", "<Save save_version=\"2\"><ElementList>"
                                "<Element name=\"Fire\" count=\"1\" initial=\"1\"/></ElementList></Save>");
    flow().load();
    EXPECT_TRUE(flow().getGame("second")->isUnlocked());
    EXPECT_FALSE(flow().getGame("quest")->isUnlocked()) << "start elements show no progress";
}

TEST_F(GameFlowTest, ElementCountsOverPackages)
{
    flow().load();
    // The first chain: "first" (unlocked) and "second" (locked), 15 distinct
    // elements, 4 of them start elements.
    EXPECT_EQ(flow().countMainChainElements("", false), GameFlow::Counts(0, 11));
    EXPECT_EQ(flow().countMainChainElements("", true), GameFlow::Counts(4, 15));
    flow().getGame("first")->react(pair("Fire", "Water"));
    EXPECT_EQ(flow().countMainChainElements("", false), GameFlow::Counts(1, 11));

    Game& second = *flow().getGame("second");
    // The locked package adds to the total of 11 but not to the opened side, so Ice is ignored
    // until "second" is unlocked. After that Steam and Ice make 2.
    second.openElement("Ice", 0, false);
    EXPECT_EQ(flow().countMainChainElements("", false).first, 1u) << "locked packages do not count";
    second.setUnlocked(true);
    EXPECT_EQ(flow().countMainChainElements("", false).first, 2u);
    // The name ends the chain, with the named package included: up to "first" there is Steam
    // alone, up to "second" there are Steam and Ice. An empty name takes the whole chain.
    EXPECT_EQ(flow().countMainChainElements("first", false).first, 1u) << "packages after the named one";
    EXPECT_EQ(flow().countMainChainElements("second", false).first, 2u);

    Game& quest = *flow().getGame("quest");
    // Quest packages are counted apart from the main chain. This one has 13 elements, 2 of them
    // start elements, so 11 remain without them; unlocking opens those 2, which gives 2 of 13.
    EXPECT_EQ(flow().countQuestElements(false), GameFlow::Counts(0, 11));
    quest.setUnlocked(true);
    EXPECT_EQ(flow().countQuestElements(true), GameFlow::Counts(2, 13));
    EXPECT_EQ(flow().countPuzzleElements(true), GameFlow::Counts(0, 0));
}

TEST_F(GameFlowTest, MainChainReactionCaches)
{
    flow().load();
    EXPECT_EQ(flow().getMainChainAvailableReactions().size(), 11u); // 9 + Air,Water and Snow,Snow
    EXPECT_FALSE(flow().areAllReactionsMade(""));
    // The name selects the reactions that use the element as a source. With none to select the
    // answer is true, so true does not prove that anything was made.
    EXPECT_TRUE(flow().areAllReactionsMade("Cloud")) << "no reaction has Cloud as a source";
    EXPECT_FALSE(flow().areAllReactionsMade("Beer"));

    // A reaction in a main chain package updates the made reactions at once, with no rebuild in
    // between.
    flow().getGame("first")->react(pair("Beer", "Fire"));
    EXPECT_TRUE(flow().areAllReactionsMade("Beer"));
    flow().getGame("quest")->react(pair("Energy", "Water"));
    EXPECT_FALSE(flow().areAllReactionsMade("Energy")) << "quest reactions stay out";

    flow().getGame("first")->react(pair("Energy", "Water"));
    // The rebuild collects the made reactions from the packages again. Beer with Fire and Energy
    // with Water remain, which makes 2; the one made in "quest" is not among them.
    flow().rebuildMainChainCaches();
    EXPECT_TRUE(flow().areAllReactionsMade("Energy"));
    EXPECT_EQ(flow().getMainChainMadeReactions().size(), 2u);
}

TEST_F(GameFlowTest, LightValues)
{
    // One row holds the device type, the three config texts and the values expected from them.
    // Power and maximum are cut to their low byte outside the free edition: 300 gives 300 - 256 =
    // 44, while the raw getter still returns 300.
    struct Case {
        int gameType;
        const char* power;
        const char* max;
        const char* type;
        uint64_t lightType;
        uint64_t lightPower;
        uint64_t powerRaw;
        int percent;
    };
    // The free edition ignores the stored power and type and reports the maximum, 120 of 120.
    // Percentages round down: 3 * 100 / 7 is 42. A maximum of 256 has a low byte of 0, and like a
    // plain 0 it gives 0 percent instead of a division by zero; 263 becomes 7 and gives 42 again.
    const Case cases[] = {
        {Device::GAME_TYPE_FREE, "50", "120", "1", 3, 120, 120, 100},
        {Device::GAME_TYPE_F2P, "300", "100", "1", 1, 44, 300, 44},
        {Device::GAME_TYPE_F2P, "3", "7", "2", 2, 3, 3, 42},
        {Device::GAME_TYPE_SPRENT, "3", "0", "1", 1, 3, 3, 0},
        {Device::GAME_TYPE_FREESPRENT, "3", "256", "1", 1, 3, 3, 0},
        {Device::GAME_TYPE_FREESPRENT, "3", "263", "1", 1, 3, 3, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.gameType) + " power " + c.power + " max " + c.max);
        device_->gameType = c.gameType;
        config().setString(cfgkey::initgame_params_light_power, c.power);
        config().setString(cfgkey::lightpower_max_power, c.max);
        config().setString(cfgkey::initgame_params_light_type, c.type);
        EXPECT_EQ(flow().getLightType(), c.lightType);
        EXPECT_EQ(flow().getLightPower(), c.lightPower);
        EXPECT_EQ(flow().getLightPowerRaw(), c.powerRaw);
        EXPECT_EQ(flow().getLightPercent(), c.percent);
    }

    device_->gameType = Device::GAME_TYPE_F2P;
    config().setString(cfgkey::initgame_params_light_type, "1");
    // The increment is cut in the same way: 266 - 256 = 10, with 266 kept as the raw value.
    config().setString(cfgkey::lightpower_inc_by_regular_new, "266");
    EXPECT_EQ(flow().getLightIncrement(), 10u);
    EXPECT_EQ(flow().getLightIncrementRaw(), 266u);
    config().setString(cfgkey::initgame_params_light_type, "2");
    EXPECT_EQ(flow().getLightIncrement(), 5u) << "advanced costs";
    EXPECT_EQ(flow().getLightThreshold(), 20u);
    // The maximum is still the 263 set by the last row above, so adding or reordering rows changes
    // what these two lines must expect.
    EXPECT_EQ(flow().getMaxLightPowerRaw(), 263u);
    EXPECT_EQ(flow().getMaxLightPower(), 7u);
}

TEST_F(GameFlowTest, EnoughLight)
{
    device_->gameType = Device::GAME_TYPE_F2P;
    flow().load();
    Game& first = *flow().getGame("first");
    config().setString(cfgkey::initgame_params_light_type, "1");
    config().setString(cfgkey::lightpower_inc_by_regular_new, "10");
    // The light check looks at the flow's current game, so "first" has to be current before the
    // amounts matter.
    flow().setCurrentGame("first");
    struct Case {
        const char* power;
        bool enough;
    };
    // The power must reach the increment of 10: 9 is too little and 10 is enough. 255 is the
    // largest value that fits the low byte; 256 wraps to 0 and is not enough.
    for (const Case& c : {Case{"0", false}, Case{"9", false}, Case{"10", true}, Case{"255", true}, Case{"256", false}}) {
        config().setString(cfgkey::initgame_params_light_power, c.power);
        EXPECT_EQ(first.hasEnoughLight(), c.enough) << c.power;
    }
    config().setString(cfgkey::lightpower_inc_by_regular_new, "0");
    config().setString(cfgkey::initgame_params_light_power, "1");
    EXPECT_TRUE(first.hasEnoughLight()) << "an increment below 2 asks for 1";

    // With power 0 and "first" current the check would fail, so the true below comes from "quest"
    // being current, although "first" is the one asked.
    config().setString(cfgkey::initgame_params_light_power, "0");
    flow().setCurrentGame("quest");
    EXPECT_TRUE(first.hasEnoughLight()) << "only the main game is charged";
    flow().setCurrentGame("first");
    // The power is still 0 and "first" is current again, so the game type alone decides here.
    device_->gameType = Device::GAME_TYPE_PAID;
    EXPECT_TRUE(first.hasEnoughLight()) << "no light rules outside the light editions";
}
