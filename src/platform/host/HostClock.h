#pragma once

#include <cstdint>

// The one clock every time query of the program reads. It runs on real time
// unless a run fixes the frame step: then a virtual clock starts at the real
// time of that moment and moves only when the frame loop advances it, one step
// per frame, so headless runs are reproducible and never sleep. A wall offset
// moves the wall clock alone (a script's `clock +SECONDS`): frame pacing,
// timers and animations keep the monotonic time.
class HostClock {
public:
    // Switches to the virtual clock, started at the current real time, and
    // makes it the kit's clock (ofGetSystemTime).
    static void setFixedStep(double stepMillis);
    // Sets the virtual clock (microseconds since 1970); nothing on real time.
    static void setVirtualTime(uint64_t micros);
    // Back to real time (tests).
    static void useRealTime();
    static bool isFixed();
    static double getFixedStep();
    // Moves the virtual clock on by one step; nothing on real time.
    static void advance();
    // Moves the wall clock (not the monotonic time) forward by whole seconds.
    static void addWallOffset(uint64_t seconds);
    // The seconds the wall clock was moved forward; 0 after setFixedStep and useRealTime.
    static uint64_t getWallOffset();
    // Wall-clock milliseconds since 1970.
    static uint64_t systemTimeMillis();
    // Wall-clock seconds since 1970.
    static int64_t wallSeconds();
    // Monotonic microseconds for frame pacing (real time, or the virtual clock).
    static uint64_t monotonicMicros();
    // Monotonic microseconds of real time, whatever the clock is set to (the
    // mixer's thread plays on it).
    static uint64_t steadyMicros();

    // Interactive pacing: the frame due at `deadline` starts at once when it is
    // late, otherwise at its deadline; the next one is due one period after that
    // start. A late frame never leaves frames to catch up on.
    struct FrameSlot {
        uint64_t startAt;
        uint64_t nextDeadline;
    };
    static FrameSlot scheduleFrame(uint64_t now, uint64_t deadline, uint64_t period);
};
