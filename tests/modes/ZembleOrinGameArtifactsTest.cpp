// The product object's artifact part: each init makes a fresh artifact model,
// a reaction posts the new artifacts' notification, and a shown artifacts
// badge has the count announced.
#include "ArtifactTestSupport.h"

#include "application/ZembleOrinGame.h"
#include "model/IZembleGame.h"
#include "screens/ArtifactsBadge.h"

#include <gtest/gtest.h>

namespace {

TEST(ZembleOrinGameArtifactsTest, InitMakesTheModelAndTheGameScreensReachIt)
{
    artifacttest::World world;
    artifacttest::CountRecorder counts;
    world.writeDefinitions("<Artifact id=\"a\"><Elements>Fire,Water</Elements></Artifact>"
                           "<Artifact id=\"c\"><Elements>Lava</Elements></Artifact>");
    world.discover({"Fire", "Water"});
    auto* game = new ZembleOrinGame;
    IZembleGame::setCurrent(game);
    EXPECT_EQ(game->getArtifactMng(), nullptr);
    game->init();
    ArtifactMng* manager = game->getArtifactMng();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ArtifactMng::instance(), manager);

    // After a reaction on a game screen.
    IZembleGame::getCurrent()->updateArtifacts();
    ASSERT_EQ(world.log->getNotifications().size(), 1u);
    EXPECT_EQ(world.log->getNotifications()[0]->getMessageKey(), "ARTIFACT_NOTIF_MSG");
    EXPECT_TRUE(counts.take().empty());

    // A badge that is shown.
    ArtifactsBadge badge;
    badge.willAppear();
    EXPECT_EQ(counts.take(), (std::vector<int64_t>{1}));
    badge.didDisappear();

    // A second init replaces the model, which reads the files again.
    manager->findArtifact("a")->markSeen();
    manager->save();
    game->init();
    EXPECT_NE(game->getArtifactMng(), nullptr);
    EXPECT_EQ(ArtifactMng::instance(), game->getArtifactMng());
    EXPECT_TRUE(game->getArtifactMng()->findArtifact("a")->isOldAvailable());
    game->shutdown();
    IZembleGame::setCurrent(nullptr);
    EXPECT_EQ(ArtifactMng::instance(), nullptr);
}

} // namespace
