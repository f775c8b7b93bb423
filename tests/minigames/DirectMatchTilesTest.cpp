// The direct-match tile motions, sampled in steps of 1/64 s.
#include "graphics/graphic/Effector.h"
#include "minigames/directmatch/FallEffector.h"
#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/ShakeEffector.h"
#include "minigames/directmatch/TileAnimations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace zo_directmatch;

namespace {

// 1/64 is exact in binary, so times such as 0.25 or 0.375 are reached without rounding drift and
// can be sampled right on their boundary.
constexpr float kStep = 1.0f / 64.0f;
constexpr float kPi = std::numbers::pi_v<float>;

void advance(RenderedMatch2Element& tile, float seconds)
{
    // 0.25 s becomes 16 updates. Rounding keeps a quotient just under a whole number from losing a
    // step.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i)
        tile.update(kStep);
}

} // namespace

TEST(DirectMatchTilesTest, Motions)
{
    LayoutMatchDirect screen;
    const ofPoint a = screen.cellCentre(0, 0);
    const ofPoint right = screen.cellCentre(1, 0);
    const ofPoint below = screen.cellCentre(0, 1);
    // Later checks use plain pixel values such as -26 and 13, which only make sense for this
    // geometry, so a different cell centre stops the test.
    ASSERT_EQ(a, ofPoint(30.0f, 61.0f));

    {
        SCOPED_TRACE("approaching the right neighbour");
        RenderedMatch2Element tile(nullptr);
        tile.setPosition(a);
        animateApproach(&tile, right, approachOffset(screen), 0.25f);
        advance(tile, 0.25f);
        // The tile stops 9.75 short of the neighbour's centre, narrowed along its path and
        // stretched across it.
        EXPECT_FLOAT_EQ(tile.getPosition().x, right.x - 9.75f);
        EXPECT_FLOAT_EQ(tile.getPosition().y, a.y);
        EXPECT_FLOAT_EQ(tile.getScaleX(), 0.45f);
        EXPECT_FLOAT_EQ(tile.getScaleY(), 1.2f);
    }
    {
        SCOPED_TRACE("the hint of two tiles in one column");
        RenderedMatch2Element first(nullptr);
        RenderedMatch2Element second(nullptr);
        first.setPosition(a);
        second.setPosition(below);
        animateHint(&first, &second);
        float moved = 0.0f;
        for (int i = 0; i < 128; ++i) {
            first.update(kStep);
            second.update(kStep);
            // Tiles in one column may only move vertically, so x is checked on each of the 128
            // steps, which cover 2 s.
            EXPECT_FLOAT_EQ(first.getPosition().x, a.x);
            EXPECT_FLOAT_EQ(second.getPosition().x, below.x);
            moved = std::max(moved, std::fabs(first.getPosition().y - a.y));
        }
        EXPECT_GT(moved, 5.0f);
        EXPECT_TRUE(first.effectorsFinished());
    }
    {
        SCOPED_TRACE("a fall starting a quarter second late");
        RenderedMatch2Element tile(nullptr);
        const ofPoint start(a.x, -26.0f);
        screen.startFall(&tile, start, 0, 0, 0.25f);
        // One step short of the delay, the tile must still be at its start.
        advance(tile, 0.25f - kStep);
        EXPECT_FLOAT_EQ(tile.getPosition().y, -26.0f);
        float deepest = -100.0f;
        float landedAt = -1.0f;
        float backAt = -1.0f;
        for (int i = 0; i < 256; ++i) {
            tile.update(kStep);
            const float y = tile.getPosition().y;
            deepest = std::max(deepest, y);
            // The advance above stopped at 0.25 s less one step, so the first update here lands on
            // 0.25 s exactly, which fits i = 0.
            const float t = 0.25f + static_cast<float>(i) * kStep;
            if (landedAt < 0.0f && y > a.y)
                landedAt = t;
            // The tile can cross its resting height during the bounce, so it counts as back only
            // when the effectors have finished too.
            if (landedAt >= 0.0f && backAt < 0.0f && y == a.y && tile.effectorsFinished())
                backAt = t;
        }
        // The fall overshoots the cell centre by 13, a quarter of the 52 cell size, before it
        // returns.
        EXPECT_FLOAT_EQ(deepest, a.y + 13.0f);
        ASSERT_GE(backAt, 0.0f);
        // Both times are known only to the step, so two steps of slack are allowed: 0.125 +
        // 0.03125 = 0.15625 s.
        EXPECT_LE(backAt - landedAt, 0.125f + 2.0f * kStep);
    }
    {
        SCOPED_TRACE("the swing of a selected tile");
        RenderedMatch2Element tile(nullptr);
        tile.addEffector(new ShakeEffector(0.0f, 1.0f, true, -kPi / 16.0f, kPi / 16.0f, 8));
        advance(tile, 0.0625f);
        EXPECT_NEAR(tile.getRotation(), kPi / 16.0f, 1e-5f);
        advance(tile, 0.0625f);
        // Rotation is reported as a positive angle, so a swing to -π/16 reads as 2π - π/16, about
        // 6.09.
        EXPECT_NEAR(tile.getRotation(), 2.0f * kPi - kPi / 16.0f, 1e-5f);
    }
    {
        SCOPED_TRACE("a spin-out from 0.75 s");
        RenderedMatch2Element tile(nullptr);
        tile.setPosition(a);
        animateSpinOut(&tile, 0.75f, 1);
        advance(tile, 0.75f);
        EXPECT_FLOAT_EQ(tile.getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(tile.getRotation(), 0.0f);
        // The scale swells to 1.5 at 1.0 s, then shrinks to 0.01, not zero, at 1.375 s.
        advance(tile, 0.25f);
        EXPECT_FLOAT_EQ(tile.getScaleX(), 1.5f);
        advance(tile, 0.375f);
        EXPECT_NEAR(tile.getScaleX(), 0.01f, 1e-6f);
        EXPECT_TRUE(tile.effectorsFinished());
    }
}

TEST(DirectMatchTilesTest, ALineBurstStartsNextToTheMoveAndEndsOutermost)
{
    LayoutMatchDirect screen;
    // The owners live here while the lists hold plain pointers. Growing this vector moves the
    // owners but not the tiles, so pointers handed out earlier stay valid.
    std::vector<std::unique_ptr<RenderedMatch2Element>> owned;
    auto make = [&](int n) {
        std::vector<RenderedMatch2Element*> tiles;
        for (int i = 0; i < n; ++i) {
            owned.push_back(std::make_unique<RenderedMatch2Element>(nullptr));
            tiles.push_back(owned.back().get());
        }
        return tiles;
    };
    const auto partA = make(3);
    const auto partB = make(3);
    const auto results = make(2);
    animateLineBurst(screen, 3, 3, results[0], results[1], partA, partB);
    // `front()` needs at least one effector on the tile, so this may only be called after the
    // burst was set up.
    auto startOf = [](RenderedMatch2Element* tile) { return tile->getEffectors().front()->start; };
    // Part A runs from its last tile (next to the move) back to its first.
    EXPECT_FLOAT_EQ(startOf(partA[2]), 0.375f);
    // The parts mirror each other: the tile next to the move starts at 0.375 s and the outermost
    // of three at 0.625 s.
    EXPECT_FLOAT_EQ(startOf(partA[0]), 0.625f);
    EXPECT_FLOAT_EQ(startOf(partB[0]), 0.375f);
    EXPECT_FLOAT_EQ(startOf(partB[2]), 0.625f);
    // The second result shows only from 0.375 s.
    EXPECT_EQ(results[1]->getColor().a, 0.0f);
}
