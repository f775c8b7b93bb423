#pragma once

#include <string>

// One picture queued for the loader thread. `level` is a hint the loader
// keeps but does not use: it always starts at the preferred level.
struct ImageLoadRequest {
    std::string name;
    bool keepPixels = false;
    bool byPath = false;
    int level = 0;
};
