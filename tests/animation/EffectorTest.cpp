/*
 * Drives effectors by hand: a test makes one, feeds it time through update() and looks at what
 * came out. The probe effector keeps the values it was asked to apply in `applied`, and the
 * delegate keeps the effectors that reported their end. No real clock is involved, so the sequence
 * of update calls is the whole timeline and the counts grow from step to step within a test. The
 * easing lookup and the loading of times from XML are tested apart from the stepping.
 */
#include "AnimationTestSupport.h"

#include "animation/Easing.h"
#include "animation/EffectorWidgetAlpha.h"
#include "math/ofMath.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// Delay 0.5 s and duration 1 s, walked in steps of 0.25 s. Local time is elapsed time less the
// delay, so the six steps end at 1.5 s elapsed and 1.0 s local.
TEST(Effector, TimelineWithDelayAppliesEasedProgressAndReportsOnce)
{
    ProbeEffector effector(0.5, 1.0);
    effector.setModifier(&easeSinExpand);
    CountingDelegate delegate;
    effector.setDelegate(&delegate);

    effector.update(secs(0.25));
    EXPECT_TRUE(effector.applied.empty());
    EXPECT_FALSE(effector.isStarted());
    EXPECT_EQ(effector.getLocalTime(), JTime::zero);

    // Elapsed now equals the delay exactly. That already counts as started, and progress 0 is
    // applied instead of being skipped.
    effector.update(secs(0.25));
    ASSERT_EQ(effector.applied.size(), 1u);
    EXPECT_FLOAT_EQ(effector.applied.back(), easeSinExpand(0.0f));

    effector.update(secs(0.25));
    EXPECT_FLOAT_EQ(effector.applied.back(), easeSinExpand(0.25f));
    effector.update(secs(0.25));
    effector.update(secs(0.25));
    EXPECT_FALSE(effector.isFinished());
    EXPECT_TRUE(delegate.finished.empty());

    effector.update(secs(0.25)); // 1.5 s
    EXPECT_FLOAT_EQ(effector.applied.back(), 1.0f);
    EXPECT_TRUE(effector.isFinished());
    ASSERT_EQ(delegate.finished.size(), 1u);
    EXPECT_EQ(delegate.finished[0], &effector);
    EXPECT_EQ(effector.hooks, 1);

    // Finished: time stops, nothing more is applied or reported.
    effector.update(secs(1.0));
    // The five values belong to local times 0, 0.25, 0.5, 0.75 and 1.0; the extra second adds
    // none.
    EXPECT_EQ(effector.applied.size(), 5u);
    EXPECT_EQ(effector.getElapsed(), secs(1.5));
    EXPECT_EQ(delegate.finished.size(), 1u);

    // After a reset it waits out the delay again and reports again.
    effector.reset();
    effector.update(secs(0.25));
    EXPECT_EQ(effector.applied.size(), 5u);
    // Elapsed 2.25 s is past both the delay and the end, so a single step starts, finishes and
    // reports.
    effector.update(secs(2.0));
    EXPECT_TRUE(effector.isFinished());
    EXPECT_EQ(delegate.finished.size(), 2u);
    EXPECT_EQ(effector.hooks, 2);
}

TEST(Effector, TimeBeyondTheEndIsDroppedAndZeroDurationEndsAtOnce)
{
    // One step of ten times the duration applies a single value, the end value, with no overshoot.
    ProbeEffector longStep(0.0, 1.0);
    longStep.update(secs(10.0));
    EXPECT_EQ(longStep.applied, std::vector<float>{1.0f});
    EXPECT_TRUE(longStep.isFinished());

    // An update with no time at all is enough here: progress counts as 1 when there is no duration
    // to divide by.
    ProbeEffector zero(0.0, 0.0);
    zero.update(JTime::zero);
    EXPECT_EQ(zero.applied, std::vector<float>{1.0f});
    EXPECT_TRUE(zero.isFinished());

    // A negative duration clamps the progress to 0 and ends by local time.
    ProbeEffector negative(0.0, -1.0);
    negative.update(secs(0.1));
    EXPECT_EQ(negative.applied, std::vector<float>{0.0f});
    EXPECT_TRUE(negative.isFinished());

    // Flagged before its first update: never applied, never reported.
    ProbeEffector flagged(0.0, 1.0);
    CountingDelegate delegate;
    flagged.setDelegate(&delegate);
    flagged.setFinished(true);
    flagged.update(secs(2.0));
    EXPECT_TRUE(flagged.applied.empty());
    EXPECT_TRUE(delegate.finished.empty());
}

TEST(Effector, FinishShowsTheEndValueButFinishesOnlyByTime)
{
    Widget widget;
    widget.setAlpha(1.0f);
    // Fades from 1 to 0 over one second without delay.
    EffectorWidgetAlpha fade(&widget, 0.0f, 1.0f, 1.0f, 0.0f);
    CountingDelegate delegate;
    fade.setDelegate(&delegate);

    fade.update(secs(0.5));
    EXPECT_NEAR(widget.getAlpha(), 0.5f, 1.0f / 255);
    // Writes the end value but leaves the clock at 0.5 s, so the delegate hears of the end only
    // after the other half second.
    fade.finish();
    EXPECT_EQ(widget.getAlpha(), 0.0f);
    EXPECT_FALSE(fade.isFinished());
    EXPECT_TRUE(delegate.finished.empty());

    fade.update(secs(0.5));
    EXPECT_TRUE(fade.isFinished());
    EXPECT_EQ(delegate.finished.size(), 1u);
}

TEST(Effector, DelegateDestroyedFirstIsNotTold)
{
    ProbeEffector effector(0.0, 1.0);
    {
        // The inner scope destroys the delegate while the effector still refers to it. Nothing
        // calls setDelegate again, so the effector has to lose the reference by itself.
        CountingDelegate delegate;
        effector.setDelegate(&delegate);
    }
    effector.update(secs(1.0));
    EXPECT_TRUE(effector.isFinished());
    EXPECT_EQ(effector.getDelegate(), nullptr);
}

TEST(Easing, TableAndFunctions)
{
    // Names match whatever their case, and an unknown name falls back to the linear function.
    EXPECT_EQ(getEasingFunction("BOUNCE"), &easeBounce);
    EXPECT_EQ(getEasingFunction("Bounce"), &easeBounce);
    EXPECT_EQ(getEasingFunction("SinExpand"), &easeSinExpand);
    EXPECT_EQ(getEasingFunction("fullarc"), &easeFullArc);
    EXPECT_EQ(getEasingFunction("sindiminish"), &easeSinDiminish);
    EXPECT_EQ(getEasingFunction("unknown"), &easeLinear);
    EXPECT_EQ(getEasingFunction(""), &easeLinear);

    EXPECT_FLOAT_EQ(easeBounce(0.1f), 1.0f);
    EXPECT_FLOAT_EQ(easeBounce(1.0f), 1.0f);
    float top = 0.0f;
    float topAt = 0.0f;
    // Looks for the peak in steps of 0.0001. It lies above 1, so a bounced value passes its target
    // before settling on it.
    for (int i = 0; i <= 10000; ++i) {
        float t = static_cast<float>(i) / 10000.0f;
        if (easeBounce(t) > top) {
            top = easeBounce(t);
            topAt = t;
        }
    }
    EXPECT_NEAR(top, 1.264f, 0.001f);
    EXPECT_NEAR(topAt, 0.206f, 0.002f);
    EXPECT_NEAR(easeBounce(0.429f), 0.811f, 0.001f);

    // These four start at 0 and end at 1, which lets an eased effector begin and end exactly on
    // its limits.
    for (EasingFunction easing : {&easeLinear, &easeSinExpand, &easeFullArc, &easeSinDiminish}) {
        EXPECT_NEAR(easing(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(easing(1.0f), 1.0f, 1e-6f);
    }
}

TEST(Effector, LoadReadsTimesEasingAndName)
{
    // Two numbers give a range; with equal ends the random choice can only be 2 s.
    XmlFragment fixed(R"(<E delay="0.5" duration="2,2" modifier="Bounce" name="n"/>)");
    // Starts with 3 s for both times, so the checks below show that load replaces them.
    Effector effector(secs(3.0), secs(3.0));
    EXPECT_TRUE(effector.load(fixed.element()));
    EXPECT_EQ(effector.getDelay(), secs(0.5));
    EXPECT_EQ(effector.getDuration(), secs(2.0));
    EXPECT_EQ(effector.getModifier(), &easeBounce);
    EXPECT_EQ(effector.getName(), "n");

    XmlFragment single(R"(<E duration="0.4"/>)");
    // Loading again into the same effector: the missing delay goes back to 0 and does not keep the
    // earlier 0.5 s.
    effector.load(single.element());
    EXPECT_NEAR(effector.getDuration().seconds(), 0.4, 1e-6);
    EXPECT_EQ(effector.getDelay(), JTime::zero);

    // Without "duration" the duration is 0, whatever was set before.
    XmlFragment none(R"(<E modifier="nothing"/>)");
    effector.setDuration(secs(0.25));
    effector.load(none.element());
    EXPECT_EQ(effector.getDuration(), JTime::zero);
    EXPECT_EQ(effector.getModifier(), &easeLinear);

    // Text that is not a number reads as 0.
    XmlFragment bad(R"(<E delay="soon" duration="long"/>)");
    effector.load(bad.element());
    EXPECT_EQ(effector.getDelay(), JTime::zero);
    EXPECT_EQ(effector.getDuration(), JTime::zero);
}

TEST(Effector, RandomDurationRepeatsWithTheSeed)
{
    // A range may also be split by a space. The lower end can be drawn, the upper one cannot.
    XmlFragment range(R"(<E duration="1 3"/>)");
    Effector effector;
    std::vector<double> first;
    ofSeedRandom(1234);
    for (int i = 0; i < 20; ++i) {
        effector.load(range.element());
        double seconds = effector.getDuration().seconds();
        EXPECT_GE(seconds, 1.0);
        EXPECT_LT(seconds, 3.0);
        first.push_back(seconds);
    }
    // The same seed must give the same 20 durations, compared exactly. A load that drew a
    // different number of random values would shift the sequence and fail here.
    ofSeedRandom(1234);
    for (double seconds : first) {
        effector.load(range.element());
        EXPECT_EQ(effector.getDuration().seconds(), seconds);
    }
}
