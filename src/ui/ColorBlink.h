#pragma once

#include "core/JTime.h"

#include <cstdint>

// A colour that blinks between a blink colour and a base colour for a while:
// the duration is cut into half-periods; even ones fade from the blink colour
// to the base, odd ones back again; after the last one the base colour shows.
// The caller advances `elapsed` by its frame time. Main thread only.
struct ColorBlink {
    JTime elapsed;
    bool active = false;
    uint32_t blinkColor = 0;
    int halfPeriods = 0;
    JTime duration;
    int done = 0;

    // Opaque red, three half-periods in 1.5 s, from the start (a running blink
    // starts again).
    void start();
    // The colour now for the base colour (0xAARRGGBB); a period reached by
    // `elapsed` is taken off it as one more half-period done, and the blink
    // ends after the last one.
    uint32_t currentColor(uint32_t base);
};
