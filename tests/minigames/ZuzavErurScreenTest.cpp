/*
 * Checks the game as a screen: appearing, drawing, taking touches, pausing for the tutorial, and
 * leaving. A game is shown with willAppear and begins to draw after its first update, and it is
 * left with willDisappear followed by didDisappear. What it keeps between two showings goes
 * through the package's user data, so some tests read that text and others build a second game on
 * it. Drawing is measured by counting recorded matrix pushes and not by comparing pictures.
 */
#include "MiniGameTestSupport.h"

#include "core/EventDispatcher.h"
#include "graphics/graphic/Graphic.h"
#include "support/DrawRecorder.h"

namespace {

using minigametest::Bench;
using minigametest::boardRecord;
using minigametest::cell;

// Counts the matrix pushes of one draw as a measure of the nodes drawn. The recorder has to exist
// before draw is called, or there would be nothing to count.
size_t drawnNodes(ZuzavErur& game)
{
    DrawRecorder recorder;
    game.draw();
    return recorder.ofKind(DrawRecorder::Kind::PushMatrix).size();
}

// The smallest graphic that can be put in the HUD: it has a fixed size and adds a node to the
// count.
class Box : public graphic::Graphic {
public:
    int getWidth() const override { return 10; }
    int getHeight() const override { return 10; }
};

TEST(ZuzavErurScreenTest, TheFirstStartShowsTheTutorialUntilThreeTouches)
{
    Bench bench;
    bench.start(true);
    ZuzavErur& game = *bench.game;
    EXPECT_TRUE(game.getTutorial().isActive());
    EXPECT_EQ(game.getTutorial().getFrameIndex(), 0);
    EXPECT_TRUE(game.isPaused());
    RenderedTetrisElement* piece = game.getPiece();
    ASSERT_NE(piece, nullptr);
    const float y = piece->getPosition().y;
    bench.seconds(5.0f);
    EXPECT_EQ(piece->getPosition().y, y); // paused

    // "swap" is ignored while the tutorial shows, and never consumed.
    const std::string before = piece->getElementName();
    // The command returns false whether it is ignored or carried out, as the later call shows, so
    // the piece's name is what tells the two apart.
    EXPECT_FALSE(game.handleCommand("swap", {}));
    EXPECT_EQ(piece->getElementName(), before);
    EXPECT_TRUE(game.onTouchDown(10, 100)); // taken for the tutorial
    // Releases are what count: the game is still paused after two of them, and the third ends the
    // tutorial and the pause together.
    game.onTouchUp(10, 100);
    game.onTouchUp(10, 100);
    EXPECT_TRUE(game.isPaused());
    game.onTouchUp(10, 100);
    EXPECT_FALSE(game.getTutorial().isActive());
    EXPECT_FALSE(game.isPaused());
    EXPECT_EQ(game.getPiece(), piece); // the start piece still falls
    EXPECT_FALSE(game.handleCommand("swap", {}));
    EXPECT_NE(piece->getElementName(), before);
    EXPECT_FALSE(game.handleCommand("other", {}));

    // Never again after a reload.
    game.willDisappear();
    game.didDisappear();
    // A second game object has no memory of the first, so it can know only from the stored record
    // that the tutorial was done.
    ZuzavErur again;
    again.willAppear();
    again.update(JTime::fromSeconds(Bench::kDt));
    EXPECT_FALSE(again.getTutorial().isActive());
    EXPECT_FALSE(again.isPaused());
}

TEST(ZuzavErurScreenTest, NothingIsDrawnBeforeTheFirstUpdateAndOnlyTheHudUnderTheEndBox)
{
    Bench bench;
    ZuzavErur& game = *bench.game;
    game.getHud()->add(new Box);
    game.willAppear();
    EXPECT_EQ(drawnNodes(game), 0u);
    bench.frame();
    // Three releases end the tutorial, so that the count below is taken in normal play.
    bench.game->onTouchUp(1, 1);
    bench.game->onTouchUp(1, 1);
    bench.game->onTouchUp(1, 1);
    EXPECT_GT(drawnNodes(game), 1u); // the piece, its aim and the HUD box

    std::vector<std::pair<int, std::string>> full;
    for (int i = 0; i < 42; ++i)
        full.emplace_back(i, "Mud");
    Bench over;
    over.game->getHud()->add(new Box);
    // A full board ends the game at the start. Its 42 sprites are still drawn while they fall, and
    // the HUD box makes the count exceed 42.
    over.startWith(boardRecord(full));
    EXPECT_GT(drawnNodes(*over.game), 42u); // the falling board and the HUD
    over.seconds(5.0f);
    ASSERT_EQ(over.game->getDialogState(), ZuzavErur::DialogState::End);
    // Puts a sprite on the board that was already cleared. The count of one then proves that the
    // board is skipped under the end box, and not merely empty.
    over.game->getGrid().at(6, 0).sprite = new RenderedTetrisElement(over.game->findElement("Mud"));
    EXPECT_EQ(drawnNodes(*over.game), 1u);
}

TEST(ZuzavErurScreenTest, ATouchThatBeginsOutsideNeverDrags)
{
    Bench bench;
    bench.startWith(boardRecord({}));
    ZuzavErur& game = *bench.game;
    // The touch calls test their point against this rectangle, so x = -5 is outside it and the
    // touch is refused.
    game.setSize(ofRectangle(0, 0, 320, 420));
    RenderedTetrisElement* piece = game.getPiece();
    const ofPoint start = piece->getPosition();
    EXPECT_FALSE(game.touchDown(ofPoint(-5.0f, 100.0f)));
    game.touchMoved(ofPoint(start.x - 52.0f, start.y));
    game.touchUp(ofPoint(start.x - 52.0f, start.y));
    EXPECT_EQ(piece->getPosition().x, start.x);
    EXPECT_TRUE(game.touchDown(start));
    // The same move as before, one cell to the left, now shifts the piece. The difference lies in
    // where the touch began and not in the move.
    game.touchMoved(ofPoint(start.x - 52.0f, start.y));
    EXPECT_NE(piece->getPosition().x, start.x);
}

TEST(ZuzavErurScreenTest, QuittingWhileShownKeepsThePlaySoFar)
{
    Bench bench;
    bench.startWith(boardRecord({{cell(6, 2), "Fire"}, {cell(6, 3), "Water"}}));
    ZuzavErur& game = *bench.game;
    game.resolveReactions(6, 2);
    // No save is called here: the close event alone must bring the 10 points into the record.
    sendNamedEvent("event_application_close");
    EXPECT_NE(bench.userData().find("score = 10;"), std::string::npos);
    game.willDisappear();
    game.didDisappear();
    // A marker takes the place of the record after the game has left the screen. If the game still
    // listened to the close event, it would overwrite the marker.
    bench.package()->StringStringProperty::set("userData", "kept");
    sendNamedEvent("event_application_close");
    EXPECT_EQ(bench.userData(), "kept");
}

TEST(ZuzavErurScreenTest, WithoutItsPackageTheGameStaysEmpty)
{
    // The package-state fixture has no "zuzaverur".
    ScreensEnvironment env;
    env.makeCurrentGame();
    ZuzavErur game;
    // The whole cycle of appearing, updating and leaving is run, since each of these steps has to
    // cope with a missing package.
    game.willAppear();
    game.update(JTime::fromSeconds(Bench::kDt));
    EXPECT_EQ(game.getGame(), nullptr);
    EXPECT_EQ(game.getState(), ZuzavErur::State::Released);
    EXPECT_EQ(game.getPiece(), nullptr);
    game.willDisappear();
    game.didDisappear();
    Game* first = env.application().getGameFlow()->getCurrentGame();
    ASSERT_NE(first, nullptr);
    // The record must not end up in whichever package happens to be current instead.
    EXPECT_FALSE(first->StringStringProperty::has("userData"));
}

} // namespace
