/*
 * Checks the building blocks of the minigame boards without a screen or a picture: grid cells,
 * sprites with timers and effectors, the aim, the HUD layer, hit tests and the pause counter.
 * Ownership is watched through two node types that keep a reference to an int of the test and
 * raise it in their destructor, so a leak or a second delete shows as a wrong count. That int has
 * to be declared before the container or node that ends up raising it. Time moves only by the
 * steps handed to update, so the moment at which an effector ends can be worked out from the
 * numbers in the test.
 */
#include "graphics/graphic/AlphaEffector.h"
#include "graphics/graphic/Effector.h"
#include "graphics/graphic/Graphic.h"
#include "graphics/graphic/GraphicsContainer.h"
#include "minigames/EltsGrid.h"
#include "minigames/HudElements.h"
#include "minigames/Pause.h"
#include "minigames/RenderedTetrisElement.h"
#include "minigames/RenderedTetrisElementAim.h"
#include "minigames/setAimShown.h"

#include <gtest/gtest.h>

namespace {

// A sprite without a picture that counts its deletions.
class CountedSprite : public RenderedTetrisElement {
public:
    explicit CountedSprite(int& deleted) : RenderedTetrisElement(nullptr), deleted_(deleted) {}
    ~CountedSprite() override { ++deleted_; }

private:
    int& deleted_;
};

// A node of a fixed size that counts its deletions.
class Box : public graphic::Graphic {
public:
    Box(int& deleted, int w = 10, int h = 20) : deleted_(deleted), w_(w), h_(h) {}
    ~Box() override { ++deleted_; }
    int getWidth() const override { return w_; }
    int getHeight() const override { return h_; }

private:
    int& deleted_;
    int w_;
    int h_;
};

TEST(BoardTest, ResizingEmptiesCellsDeletingEverySpriteAndKeepsPropertiesInside)
{
    // Declared outside the inner block so that it can still be read after the local sprite and the
    // grid have been destroyed.
    int deleted = 0;
    {
        EltsGrid grid;
        EXPECT_EQ(grid.width, 0);
        grid.clear(); // 0 × 0: nothing
        grid.resize(3, 3);
        grid.at(2, 2).sprite = new CountedSprite(deleted);
        grid.at(0, 0).sprite = new CountedSprite(deleted);
        grid.at(0, 0).setProperty(0, "Steam");
        grid.at(0, 1).lockTime = 1.0f;
        grid.resize(2, 2); // the sprite at (2, 2) lies outside and goes too
        // Both cells with sprites were emptied, the one kept inside the new size as well. Of a
        // cell that stays, only the properties survive: lockTime of (0, 1) is back at 0, while
        // property 0 of (0, 0) is still there.
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(grid.width, 2);
        EXPECT_EQ(grid.height, 2);
        EXPECT_EQ(grid.rows.size(), 2u);
        EXPECT_TRUE(grid.at(0, 0).hasProperty(0));
        EXPECT_EQ(grid.at(0, 1).lockTime, 0.0f);

        grid.at(1, 1).sprite = new CountedSprite(deleted);
        grid.resize(2, 2); // same size
        // A resize to the present size is no shortcut: it empties the cells again, taking the
        // count from 2 to 3.
        EXPECT_EQ(deleted, 3);
        EXPECT_EQ(grid.at(0, 0).getProperty(0), "Steam");
        for (const auto& row : grid.rows) {
            for (const GridElement& cell : row)
                EXPECT_TRUE(cell.isFree());
        }

        // Reserved but resting nowhere.
        CountedSprite falling(deleted);
        // A reservation makes the cell count as taken although no sprite rests in it, so isFree
        // and containsSprite answer different questions.
        grid.at(1, 0).reservedBy = &falling;
        EXPECT_FALSE(grid.containsSprite(&falling));
        EXPECT_TRUE(grid.containsReservation(&falling));
        EXPECT_FALSE(grid.at(1, 0).isFree());
        // Clearing forgets the reservation but must not delete the sprite behind it: falling is a
        // local object and the grid does not own it. The count therefore stays at 3.
        grid.clear();
        EXPECT_FALSE(grid.containsReservation(&falling));
        EXPECT_EQ(deleted, 3);

        // Taken out of its cell: no longer the grid's.
        auto* taken = new CountedSprite(deleted);
        grid.at(0, 1).sprite = taken;
        // The cell has to be set to nullptr before the test deletes the sprite, or the grid would
        // delete the same sprite again at the end of the block.
        grid.at(0, 1).sprite = nullptr;
        grid.at(1, 1).sprite = new CountedSprite(deleted);
        delete taken;
        EXPECT_EQ(deleted, 4);
    }
    // The falling sprite (a local) and the one in the grid, each once.
    EXPECT_EQ(deleted, 6);
}

TEST(BoardTest, SpritesCountDownBusyTimeAndUpTimersWithoutAPicture)
{
    RenderedTetrisElement sprite(nullptr);
    EXPECT_EQ(sprite.getWidth(), 0);
    EXPECT_EQ(sprite.getHeight(), 0);
    sprite.draw(); // nothing to draw, no crash
    sprite.busyTime = 1.2f;
    sprite.timers["replaced"] = 0.0f;
    sprite.addEffector(new graphic::AlphaEffector(0.0f, 1.0f, false, 255.0f, 0.0f));
    // Ninety steps of 1/60 s make 1.5 s. That is past the 1.2 s of busy time and past the
    // one-second fade from 255 to 0, and it is what the upward timer must show.
    for (int i = 0; i < 90; ++i)
        sprite.update(1.0f / 60.0f);
    EXPECT_NEAR(sprite.timers["replaced"], 1.5f, 1e-4f);
    EXPECT_LT(sprite.busyTime, 0.0f);
    EXPECT_FALSE(sprite.isBusy());
    EXPECT_TRUE(sprite.effectorsFinished());
    EXPECT_EQ(static_cast<int>(sprite.getColor().a), 0);
    // Once below zero, busyTime stands still, so half a second more leaves the very same value.
    const float kept = sprite.busyTime;
    sprite.update(0.5f);
    EXPECT_EQ(sprite.busyTime, kept);

    EXPECT_EQ(sprite.getLevel(1), 1);
    sprite.setLevel(2);
    EXPECT_EQ(sprite.getLevel(1), 2);
    sprite.setFalling(true);
    sprite.setReplaced(true);
    // The states are bits of one number: falling and replaced together give 3, and taking one back
    // must leave the other set.
    EXPECT_EQ(sprite.flags, 3);
    sprite.setFalling(false);
    EXPECT_EQ(sprite.flags, RenderedTetrisElement::kReplaced);
}

TEST(BoardTest, TheAimFadesOnlyWhenItsShownStateChanges)
{
    RenderedTetrisElementAim aim(nullptr);
    aim.setAlpha(50);
    // A new aim counts as shown, so this call changes nothing and adds no effector. Repeating a
    // state therefore never restarts a fade.
    setAimShown(&aim, true);
    EXPECT_TRUE(aim.getEffectors().empty());
    setAimShown(&aim, false);
    ASSERT_EQ(aim.getEffectors().size(), 1u);
    aim.update(0.3f);
    EXPECT_EQ(static_cast<int>(aim.getColor().a), 0);
    setAimShown(&aim, true);
    aim.update(0.31f);
    // The fade back ends at 50, the alpha given at the start, and not at full opacity.
    EXPECT_EQ(static_cast<int>(aim.getColor().a), 50);
    setAimShown(nullptr, true);
}

TEST(BoardTest, HudLayerDeletesFinishedGraphicsMarkedForRemovalInTheSameFrame)
{
    int deleted = 0;
    HudElements hud;
    auto* running = new Box(deleted);
    // Property 0 marks a node to be deleted once its effectors are over. The node named kept has
    // no such mark and outlives the updates.
    running->setProperty(0, "");
    running->addEffector(new graphic::Effector(0.0f, 0.5f, false));
    auto* first = new Box(deleted);
    first->setProperty(0, "");
    first->addEffector(new graphic::Effector(0.0f, 0.1f, false));
    auto* second = new Box(deleted);
    second->setProperty(0, "");
    second->addEffector(new graphic::Effector(0.0f, 0.1f, false));
    auto* kept = new Box(deleted);
    kept->setProperty(4, "HUD");
    for (graphic::Graphic* g : {running, first, second, kept})
        hud.add(g);

    hud.update(0.05f);
    EXPECT_EQ(hud.graphics().size(), 4u);
    hud.update(0.1f); // both neighbours finish in this frame
    // After 0.15 s both effectors of 0.1 s are over. The two nodes stand side by side in the list,
    // so a loop that erased one and then stepped on would skip the other and leave the count at 1.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(hud.graphics(), (std::vector<graphic::Graphic*>{running, kept}));
    hud.update(0.4f);
    EXPECT_EQ(deleted, 3);

    // The old entry shows that the search empties the vector first, even when nothing matches. The
    // node it points to is already deleted, so the pointer must not be followed.
    std::vector<graphic::Graphic*> found{running};
    hud.findByProperty(found, 4, "hud");
    EXPECT_TRUE(found.empty());
    hud.findByProperty(found, 4, "HUD");
    EXPECT_EQ(found, std::vector<graphic::Graphic*>{kept});

    int other = 0;
    Box stranger(other);
    // A node the layer does not hold is left alone even when deletion is asked for; here a delete
    // would hit a local object.
    hud.remove(&stranger, true);
    EXPECT_EQ(other, 0);
    // With false the node leaves the list alive, so it can be added again, and clear() then
    // deletes it as the fourth.
    hud.remove(kept, false);
    EXPECT_TRUE(hud.graphics().empty());
    hud.add(kept);
    hud.clear();
    EXPECT_EQ(deleted, 4);
}

TEST(BoardTest, GraphicContainsPointIncludesLeftAndTopEdgesOnly)
{
    int deleted = 0;
    Box box(deleted, 10, 20);
    box.setPosition(ofPoint(15.0f, 30.0f)); // corner (10, 20)
    box.setScaleX(2.0f);                    // 20 wide from x = 5
    // Scaling works from the centre, so the box covers x from 5 up to but not including 25 and y
    // from 20 up to but not including 40. That is why (24, 39) is inside while x = 25 and y = 40
    // are not.
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {5, 20, true}, {24, 39, true}, {25, 30, false}, {10, 40, false}, {4, 30, false}, {10, 19, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(graphic::graphicContainsPoint(&box, c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(graphic::graphicContainsPoint(nullptr, 0, 0));
}

TEST(BoardTest, PauseCountsAndNeverGoesBelowZero)
{
    struct Hooks : Pause {
        int paused = 0;
        int resumed = 0;
        void onPaused() override { ++paused; }
        void onResumed() override { ++resumed; }
    } pause;
    // A resume without a pause must be ignored. If the count went to -1, the next pause would only
    // bring it back to 0 and the game would run on.
    pause.changePause(false);
    EXPECT_EQ(pause.getPauseCount(), 0);
    EXPECT_EQ(pause.resumed, 0);
    pause.changePause(true);
    // Pauses nest, so two of them need two resumes. The hooks run only on the steps from 0 to 1
    // and from 1 to 0, once each here.
    pause.changePause(true);
    EXPECT_TRUE(pause.isPaused());
    pause.changePause(false);
    EXPECT_TRUE(pause.isPaused());
    pause.changePause(false);
    EXPECT_FALSE(pause.isPaused());
    EXPECT_EQ(pause.paused, 1);
    EXPECT_EQ(pause.resumed, 1);
}

} // namespace
