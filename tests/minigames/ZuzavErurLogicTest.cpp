/*
 * Tests the rules of the game apart from a running board. The ZuzavErurLogic functions get plain
 * numbers and lists and are checked against tables of worked cases, with a seeded random source
 * where a choice is drawn. The tutorial is driven by hand through its start, touch and reset
 * calls, whose order matters because it keeps its progress between them. The last test uses a game
 * that was given no package.
 */
#include "minigames/EltsGrid.h"
#include "minigames/MiniGameRandom.h"
#include "minigames/RenderedTetrisElement.h"
#include "minigames/ZuzavErur.h"
#include "minigames/ZuzavErurLogic.h"
#include "minigames/ZuzavErurTut.h"

#include <gtest/gtest.h>

namespace {

TEST(ZuzavErurLogicTest, DifficultyIsTheCappedMeanOfItsFourTerms)
{
    // Free cells for each of six columns. With all 42 cells free the fourth term is 1, with none
    // it is 0, so an emptier board raises the difficulty.
    const std::vector<int32_t> empty(6, 7);
    const std::vector<int32_t> full(6, 0);
    const struct {
        float playTime;
        int32_t found, target;
        float activity;
        const std::vector<int32_t>* free;
        float cap;
        float expected;
    } cases[] = {
        // Level 1 at its start: terms 0, 0.4, 0, 1 → 0.35, capped at 0.3.
        {0.0f, 4, 10, 0.0f, &empty, 0.3f, 0.3f},
        {0.0f, 4, 10, 0.0f, &empty, 1.0f, 0.35f},
        // A full board, long play, quick drops (not clamped): 1, 0.5, 2 × 5 / 5, 0.
        {400.0f, 20, 40, 5.0f, &full, 1.0f, 0.875f},
        // A target of 0 counts as reached instead of dividing by zero.
        {0.0f, 0, 0, 0.0f, &full, 1.0f, 0.25f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ZuzavErurLogic::difficulty(c.playTime, c.found, c.target, c.activity, *c.free, 6, 7, c.cap),
                    c.expected, 1e-5f)
            << c.playTime << " " << c.found << "/" << c.target;
    // The interval falls in a straight line, 3.5 - 2.3 × difficulty: at 0.3 that is 3.5 - 0.69 =
    // 2.81.
    EXPECT_NEAR(ZuzavErurLogic::fallInterval(0.0f), 3.5f, 1e-6f);
    EXPECT_NEAR(ZuzavErurLogic::fallInterval(0.3f), 2.81f, 1e-5f);
    EXPECT_NEAR(ZuzavErurLogic::fallInterval(1.0f), 1.2f, 1e-6f);
}

TEST(ZuzavErurLogicTest, GroupIndexFavoursReactingCandidatesWhileEasy)
{
    // The cases fit (1 - t) × (groups - 1) + r, rounded and held between 0 and the last group.
    // With t 0, r 0.99 and 3 groups that is 2.99, rounded to 3 and held at 2. No groups at all
    // still gives 0, so a caller has to check for an empty list before using the index.
    const struct {
        float t, r;
        int32_t groups, expected;
    } cases[] = {
        {0.0f, 0.0f, 3, 2}, {1.0f, 0.0f, 3, 0}, {0.0f, -1.0f, 3, 1}, {0.0f, 0.99f, 3, 2},
        {0.5f, 0.0f, 2, 1}, // 0.5 rounds away from zero
        {1.0f, -1.0f, 4, 0}, {0.3f, 0.0f, 1, 0}, {0.3f, 0.0f, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZuzavErurLogic::groupIndex(c.t, c.r, c.groups), c.expected) << c.t << " " << c.r << " " << c.groups;
}

TEST(ZuzavErurLogicTest, SpawnColumnFollowsTheFreeSpace)
{
    MiniGameRandom random(3);
    // Every top blocked: the fourth column, or the last of a narrower grid.
    EXPECT_EQ(ZuzavErurLogic::spawnColumn({0, 0, 0, 0, 0, 0}, 7, 6, random), 3);
    EXPECT_EQ(ZuzavErurLogic::spawnColumn({0, 0}, 7, 2, random), 1);
    // A nearly full column: the freest column.
    EXPECT_EQ(ZuzavErurLogic::spawnColumn({2, 5, 7, 5, 5, 5}, 7, 6, random), 2);
    // The choice among equals is random, so twenty rounds check the allowed set and not one value.
    // In the first list column 0 has a single free cell, which calls for the freest column, and
    // columns 1 and 3 tie at 7. With nothing nearly full, all six columns are allowed.
    for (int i = 0; i < 20; ++i) {
        const int32_t column = ZuzavErurLogic::spawnColumn({1, 7, 3, 7, 3, 3}, 7, 6, random);
        EXPECT_TRUE(column == 1 || column == 3) << column;
        const int32_t any = ZuzavErurLogic::spawnColumn({7, 7, 7, 7, 7, 7}, 7, 6, random);
        EXPECT_TRUE(any >= 0 && any < 6) << any;
    }
}

TEST(ZuzavErurLogicTest, LevelTableAndItsCurrentLevel)
{
    std::vector<ZuzavErurLevel> levels = ZuzavErurLogic::buildLevels(13, "two", "three");
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].name, "1");
    EXPECT_EQ(levels[0].target, 10);
    EXPECT_FLOAT_EQ(levels[0].cap, 0.3f);
    EXPECT_EQ(levels[1].target, 40);
    EXPECT_EQ(levels[1].info, "two");
    // The last target is the element count passed in, so it can lie below the one before it, as 13
    // does below 40.
    EXPECT_EQ(levels[2].target, 13);
    EXPECT_EQ(ZuzavErurLogic::currentLevel(levels), 0);
    levels[0].completed = true;
    EXPECT_EQ(ZuzavErurLogic::currentLevel(levels), 1);
    levels[1].completed = levels[2].completed = true;
    // With every level completed the last one stays current; -1 is the answer for an empty table.
    EXPECT_EQ(ZuzavErurLogic::currentLevel(levels), 2);
    EXPECT_TRUE(ZuzavErurLogic::allCompleted(levels));
    EXPECT_EQ(ZuzavErurLogic::currentLevel({}), -1);
    // Reaching means found is at least the target, so a target of 0 is met with nothing found.
    EXPECT_TRUE(ZuzavErurLogic::reached(ZuzavErurLevel{"x", 0, 1.0f, "", false}, 0));
}

// In a saved record ";" ends an entry, "=" parts key from value and "`" parts list items, so a
// name holding one of them would be read back as something else.
TEST(ZuzavErurLogicTest, RecordNamesMustNotHoldItsSeparators)
{
    for (const char* bad : {"a;b", "a=b", "a`b"})
        EXPECT_FALSE(ZuzavErurLogic::isRecordSafe(bad)) << bad;
    EXPECT_TRUE(ZuzavErurLogic::isRecordSafe("Fire Water-2"));
}

TEST(ZuzavErurLogicTest, TutorialStartsOnlyKnownStepsNotDoneAndMovesOnByTouch)
{
    ZuzavErurTut tutorial;
    EXPECT_FALSE(tutorial.touch(0, 0));
    tutorial.start("startup"); // no steps yet
    EXPECT_FALSE(tutorial.isActive());
    // MT_TUT_02 is left out on purpose to show that the step still gets its three frames.
    tutorial.setUp("{\"MT_TUT_01\":{\"x\":12,\"y\":40},\"MT_TUT_03\":{\"x\":7.5}}");
    ZuzavErurTut::Step* step = tutorial.findStep("startup");
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->frames.size(), 3u);
    EXPECT_EQ(step->frames[0].text, "MT_TUT_01");
    EXPECT_FLOAT_EQ(step->frames[0].anchorX, 12.0f);
    EXPECT_FLOAT_EQ(step->frames[0].anchorHeight, 30.0f);
    EXPECT_EQ(step->frames[0].arrow, 2);
    EXPECT_FLOAT_EQ(step->frames[1].anchorX, 0.0f); // missing anchor
    EXPECT_FLOAT_EQ(step->frames[2].anchorX, 7.5f);
    EXPECT_EQ(step->frames[2].arrow, 3);

    tutorial.start("other");
    EXPECT_FALSE(tutorial.isActive());
    tutorial.start("startup");
    EXPECT_TRUE(tutorial.isActive());
    EXPECT_TRUE(tutorial.touch(1, 1));
    tutorial.start("startup"); // while showing
    // Starting again must not rewind: the first touch moved to frame 1, and it stays there.
    EXPECT_EQ(tutorial.getFrameIndex(), 1);
    EXPECT_TRUE(tutorial.touch(1, 1));
    EXPECT_TRUE(tutorial.isActive());
    // A step counts as done only after the touch on its last frame, so two touches of three leave
    // the list empty.
    EXPECT_EQ(tutorial.doneStepNames("`"), "");
    EXPECT_TRUE(tutorial.touch(1, 1));
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_TRUE(step->done);
    EXPECT_EQ(tutorial.doneStepNames("`"), "startup");
    tutorial.start("startup"); // done
    EXPECT_FALSE(tutorial.isActive());
    // Forgetting the done mark is what lets the same step start again.
    tutorial.clearDone();
    tutorial.start("startup");
    EXPECT_TRUE(tutorial.isActive());
    tutorial.reset(); // steps go, the active flag stays
    EXPECT_TRUE(tutorial.getSteps().empty());
    // The flag is still set with no step behind it, so this touch is taken and only then ends the
    // tutorial.
    EXPECT_TRUE(tutorial.touch(1, 1));
    EXPECT_FALSE(tutorial.isActive());
}

TEST(ZuzavErurLogicTest, AGameWithoutElementsMakesNoPiece)
{
    // The game never appears here, so no package fills its elements. The refill has to give up on
    // the empty name instead of queuing it or looping for a full queue.
    ZuzavErur game;
    EXPECT_EQ(game.chooseNextElement({}), "");
    game.refillQueue();
    EXPECT_TRUE(game.getQueue().empty());
    EXPECT_FALSE(game.spawnPiece());
    EXPECT_EQ(game.getPiece(), nullptr);
}

} // namespace
