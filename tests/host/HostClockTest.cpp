#include "platform/host/HostClock.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

TEST(HostClock, FixedStepMovesOnlyWhenAdvanced)
{
    HostClock::setFixedStep(1000.0 / 60.0);
    uint64_t start = ofGetSystemTime();
    float elapsed = ofGetElapsedTimef();
    EXPECT_EQ(ofGetSystemTime(), start);
    for (int i = 0; i < 60; ++i)
        HostClock::advance();
    EXPECT_NEAR(static_cast<double>(ofGetSystemTime() - start), 1000.0, 1.0);
    EXPECT_NEAR(ofGetElapsedTimef() - elapsed, 1.0f, 0.002f);
    EXPECT_EQ(HostClock::wallSeconds(), static_cast<int64_t>(ofGetSystemTime() / 1000));
    HostClock::useRealTime();
    HostClock::advance(); // nothing on real time
    EXPECT_FALSE(HostClock::isFixed());
}

// A fake clock drives the pacing: frames take the listed durations.
TEST(HostClock, PacingNeverCatchesUp)
{
    const uint64_t period = 16667;
    struct Case { uint64_t now; uint64_t deadline; uint64_t start; uint64_t next; };
    const Case cases[] = {
        {0, 16667, 16667, 33334},       // early: wait for the deadline
        {16667, 16667, 16667, 33334},   // exactly on time
        {100000, 16667, 100000, 116667}, // late by several periods: at once, no catch-up
    };
    for (const Case& c : cases) {
        HostClock::FrameSlot slot = HostClock::scheduleFrame(c.now, c.deadline, period);
        EXPECT_EQ(slot.startAt, c.start);
        EXPECT_EQ(slot.nextDeadline, c.next);
    }
    // A run of frames where one frame takes 100 ms: the frames after it keep the
    // period from its end, so none runs early to make up.
    uint64_t now = 0, deadline = 0;
    std::vector<uint64_t> starts;
    const uint64_t work[] = {1000, 100000, 1000, 1000};
    for (uint64_t w : work) {
        HostClock::FrameSlot slot = HostClock::scheduleFrame(now, deadline, period);
        starts.push_back(slot.startAt);
        now = slot.startAt + w;
        deadline = slot.nextDeadline;
    }
    EXPECT_EQ(starts, (std::vector<uint64_t>{0, 16667, 116667, 133334}));
}

// The wall offset of a script's `clock`: the wall clock jumps, the monotonic
// time (frame pacing, frame deltas) does not.
TEST(HostClock, WallOffsetMovesOnlyTheWallClock)
{
    HostClock::setFixedStep(100.0);
    HostClock::setVirtualTime(1700000000ULL * 1000000ULL);
    EXPECT_EQ(HostClock::wallSeconds(), 1700000000);
    const uint64_t monotonic = HostClock::monotonicMicros();
    HostClock::addWallOffset(86400);
    EXPECT_EQ(HostClock::getWallOffset(), 86400u);
    EXPECT_EQ(HostClock::wallSeconds(), 1700000000 + 86400);
    EXPECT_EQ(ofGetSystemTime(), (1700000000ULL + 86400ULL) * 1000ULL);
    EXPECT_EQ(HostClock::monotonicMicros(), monotonic);
    HostClock::advance();
    EXPECT_EQ(HostClock::monotonicMicros() - monotonic, 100000u);
    EXPECT_EQ(HostClock::systemTimeMillis(), (1700000000ULL + 86400ULL) * 1000ULL + 100ULL);
    // A new fixed step or real time starts without an offset.
    HostClock::setFixedStep(100.0);
    EXPECT_EQ(HostClock::getWallOffset(), 0u);
    HostClock::addWallOffset(5);
    HostClock::useRealTime();
    EXPECT_EQ(HostClock::getWallOffset(), 0u);
}
