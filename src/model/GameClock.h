#pragma once

#include <cstdint>

// The clocks of the package state, in whole seconds: the program's frame
// time (stamps of the last reactions) and the wall clock (ghost stamps). Tests
// fix both to one value instead of waiting.
class GameClock {
public:
    // The program's frame time (ModelServices::getFrameTime), or the wall clock
    // without a program.
    static int64_t currentTime();
    static int64_t wallTime();

    // Both clocks answer `seconds` until `release`.
    static void fix(int64_t seconds);
    static void release();
};
