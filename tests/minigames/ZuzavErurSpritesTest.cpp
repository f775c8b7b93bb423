/*
 * Checks the animation that turns one sprite into another: the old sprite and the copy of the
 * reactor are pressed flat and fade, the result grows, and smoke covers the change. The test calls
 * the animation through an access class, then moves each sprite forward by hand, since the game
 * itself is not updated.
 */
#include "MiniGameTestSupport.h"

#include "graphics/graphic/PressAgainstWallEffector.h"

// Reaches the game's conversion animation.
class ZuzavErurTestAccess {
public:
    static void playConversion(ZuzavErur& game, RenderedTetrisElement* copy, RenderedTetrisElement* old,
                               RenderedTetrisElement* result, int code, float duration)
    {
        game.playConversion(copy, old, result, code, duration);
    }
};

namespace {

using minigametest::Bench;

// Gives the side of the first press effector on the sprite, or -1 without one, a value that no
// case expects.
int pressSide(RenderedTetrisElement& sprite)
{
    for (graphic::Effector* effector : sprite.getEffectors()) {
        if (auto* press = dynamic_cast<graphic::PressAgainstWallEffector*>(effector))
            return press->side;
    }
    return -1;
}

TEST(ZuzavErurSpritesTest, ConversionPressesFromTheReactorsSideAndGrowsTheResult)
{
    // The old sprite is pressed at the side given by the code and the copy at the opposite one: 1
    // pairs with 2, and 3 with 4. For codes 0 and 7 the copy gets side 0.
    const struct {
        int code, oldSide, copySide;
    } cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 2, 1}, {3, 3, 4}, {4, 4, 3}, {7, 7, 0}};
    for (const auto& c : cases) {
        Bench bench;
        bench.env.addPicture("minigames/smoke01.png", 64, 64);
        bench.env.addPicture("minigames/smoke02.png", 64, 64);
        bench.start();
        ZuzavErur& game = *bench.game;
        ElementEntry* water = game.findElement("Water");
        RenderedTetrisElement copy(water);
        RenderedTetrisElement old(water);
        RenderedTetrisElement result(game.findElement("Steam"));
        // The list is measured before the call, so that the single new entry at its end can be
        // taken as the smoke.
        const size_t dying = game.getDyingList().size();
        ZuzavErurTestAccess::playConversion(game, &copy, &old, &result, c.code, 1.0f);
        EXPECT_EQ(pressSide(old), c.oldSide) << c.code;
        EXPECT_EQ(pressSide(copy), c.copySide) << c.code;
        ASSERT_EQ(game.getDyingList().size(), dying + 1) << "the smoke";
        graphic::Graphic* smoke = game.getDyingList().back();

        // 101 steps of 0.01 s pass the duration of 1.0 s without relying on an exact float sum.
        for (int i = 0; i < 101; ++i) { // just past 1.0 s
            result.update(0.01f);
            old.update(0.01f);
            copy.update(0.01f);
            smoke->update(0.01f);
        }
        EXPECT_EQ(static_cast<int>(result.getColor().a), 127);
        EXPECT_NEAR(result.getScaleX(), 1.0f, 1e-4f);
        EXPECT_EQ(static_cast<int>(old.getColor().a), 0);
        EXPECT_EQ(static_cast<int>(copy.getColor().a), 0);
        // The smoke outlasts the conversion: it is unfinished at 1.01 s and has faded out by 1.22
        // s.
        EXPECT_FALSE(smoke->effectorsFinished());
        for (int i = 0; i < 21; ++i)
            smoke->update(0.01f);
        EXPECT_TRUE(smoke->effectorsFinished());
        EXPECT_EQ(static_cast<int>(smoke->getColor().a), 0);
    }
}

} // namespace
