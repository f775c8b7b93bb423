// The product object's planet calls: main-game reactions reach the planet and
// the missions, other packages' do not; a reset reaches the planet; the news
// query; the save at shutdown, which also frees both.
#include "PlanetTestSupport.h"

#include "application/ZembleOrinGame.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "model/ReactionSource.h"

#include <gtest/gtest.h>

#include <filesystem>

using planettest::PlanetWorld;

TEST(ProductPlanet, MainGameReactionsUpdateThePlanetAndTheMissions)
{
    PlanetWorld world;
    ZembleOrinGame product;
    product.init();
    world.game("main_game_1").react(ReactionSource("Fire", "Water"));
    ASSERT_NE(PlanetLogic::peek(), nullptr);
    ASSERT_NE(PlanetMissionMng::peek(), nullptr);
    EXPECT_TRUE(PlanetLogic::peek()->findElement("steam")->isOpened());
    EXPECT_EQ(PlanetMissionMng::peek()->getReactionCount(), 1);
    EXPECT_TRUE(product.hasPlanetNews());

    world.flow().setCurrentGame("quest");
    world.game("quest").react(ReactionSource("Fire", "Water"));
    EXPECT_EQ(PlanetMissionMng::peek()->getReactionCount(), 1);

    // Other data than a package does nothing.
    sendNamedEvent(kEventGameReset, EventValue(), EventValue("main_game_1"));
    EXPECT_TRUE(PlanetLogic::peek()->findElement("steam")->isOpened());
    world.flow().setCurrentGame("main_game_1");
    world.game("main_game_1").load(Game::LOAD_RESET);
    EXPECT_FALSE(PlanetLogic::peek()->findElement("steam")->isOpened());
    EXPECT_FALSE(product.hasPlanetNews());

    world.game("main_game_1").react(ReactionSource("Earth", "Fire"));
    std::filesystem::remove(world.documentsFile(PlanetLogic::kSaveFile));
    product.shutdown();
    EXPECT_EQ(PlanetLogic::peek(), nullptr);
    EXPECT_EQ(PlanetMissionMng::peek(), nullptr);
    EXPECT_NE(world.readDocument(PlanetLogic::kSaveFile).find("<Element id=\"lava\">"), std::string::npos);
}
