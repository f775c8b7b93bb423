#pragma once

#include "ads/UniverseButton.h"
#include "ads/UniverseImageRef.h"

#include <string>
#include <vector>

// One game of the showcase. A record made only because a key without one was
// asked for is valid and empty; a text without a banner gives an invalid one.
struct UniverseGame {
    std::string id;
    UniverseImageRef banner;
    std::vector<UniverseButton> buttons;
    std::vector<std::string> buttonOrder;
    UniverseImageRef gameImage;
    UniverseImageRef gameImage2;
    UniverseImageRef icon;
    std::string texts[4];
    std::vector<UniverseImageRef> screenshots;
    bool valid = true;
};
