// The press-scale action on buttons and on other widgets.
#include "ActionTestSupport.h"

#include "animation/ActionButtonScale.h"
#include "ui/JButton.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

TEST(ButtonPressScale, DrivesOnlyThePressScaleWithTheGivenEnds)
{
    registerActionTestClasses();
    auto action = loadAction<ActionButtonScale>(
        R"(<EfxButtonScaleXY duration="1" from_x="1" from_y="1" to_x="0.5" to_y="0.8" mode="t"/>)");
    ASSERT_NE(action, nullptr);
    JButton button;
    // An own scale of 2 differs from every press scale in this test, so a write to the wrong
    // property would show.
    button.setScale(ofPoint(2.0f, 2.0f, 1.0f));
    action->bind(nullptr, &button);
    step(*action, 0.5);
    // Halfway, x has gone from 1 to 0.75 on its way to 0.5, and y from 1 to 0.9 on its way to 0.8.
    EXPECT_NEAR(button.getPressScale().x, 0.75f, 1e-5);
    EXPECT_NEAR(button.getPressScale().y, 0.9f, 1e-5);
    EXPECT_EQ(button.getPressScale().z, 0.0f);
    EXPECT_EQ(button.getScale(), ofPoint(2.0f, 2.0f, 1.0f)) << "the widget's own scale is not touched";
    step(*action, 0.5);
    EXPECT_TRUE(action->isFinished());
    EXPECT_NEAR(button.getPressScale().x, 0.5f, 1e-5);
}

TEST(ButtonPressScale, OvershootsWithABouncyEasingAndEndsAtTheEnd)
{
    registerActionTestClasses();
    auto action = loadAction<ActionButtonScale>(
        R"(<EfxButtonScaleXY duration="1" from_x="1" from_y="1" to_x="0.5" to_y="0.5" modifier="bounce"/>)");
    ASSERT_NE(action, nullptr);
    JButton button;
    action->bind(nullptr, &button);
    float lowest = 1.0f;
    // A hundred small steps sample the curve finely enough to catch the overshoot below 0.5, which
    // a check at the end alone would miss.
    for (int i = 0; i < 100; ++i) {
        step(*action, 0.01);
        lowest = std::min(lowest, button.getPressScale().x);
    }
    EXPECT_LT(lowest, 0.5f);
    // The bounce has settled by the end; the tolerance is wider than above because the time is
    // summed from many small steps.
    EXPECT_NEAR(button.getPressScale().x, 0.5f, 1e-4);
    EXPECT_TRUE(action->isFinished());
}

TEST(ButtonPressScale, LeavesOtherWidgetsAloneAndStillEnds)
{
    registerActionTestClasses();
    auto action = loadAction<ActionButtonScale>(R"(<EfxButtonScaleXY duration="0.2" to_x="3" to_y="3"/>)");
    ASSERT_NE(action, nullptr);
    Widget plain;
    const ofPoint before = plain.getScale();
    // A plain widget has no press scale to drive, yet the action must still run out its time, or a
    // chain holding it would never move on.
    action->bind(nullptr, &plain);
    step(*action, 0.1, 3);
    EXPECT_TRUE(action->isFinished());
    EXPECT_EQ(plain.getScale(), before);
}
