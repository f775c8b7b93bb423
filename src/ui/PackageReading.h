#pragma once

// A package's state as the counters and badges read it.
struct PackageReading {
    bool completed = false;
    bool unlocked = false;
    // Opened and total elements, the elements it came with left out.
    unsigned done = 0;
    unsigned total = 0;
    // The package's property "last_viewed_progress" (0 without it).
    int lastViewedProgress = 0;
};
