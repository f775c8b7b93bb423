#pragma once

#include <cstdint>
#include <string>

// One level of the falling-element game: completed once `target` elements are
// found; `cap` bounds the difficulty while it is the current level.
struct ZuzavErurLevel {
    std::string name;
    int32_t target = 0;
    float cap = 0.0f;
    std::string info;
    bool completed = false;
};
