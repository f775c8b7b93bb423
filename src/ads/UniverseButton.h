#pragma once

#include "ads/UniverseImageRef.h"

#include <cstdint>
#include <string>

// One button of a showcase game. Types 0 and 2 are link buttons of the game's
// banner (2 is also the detail screen's main button); 1 is a platform button.
struct UniverseButton {
    int32_t type = 0;
    std::string id;
    std::string clickUrl;
    UniverseImageRef image;
    UniverseImageRef image2;
};
