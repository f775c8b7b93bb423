#pragma once

#include <string>

// The texts the host's own windows and panels show (the test store, the house
// offer wall): from the game's localization files in the player's language,
// in English where there is none yet (before the texts are loaded, or a key
// the files lack).
class HostTexts {
public:
    // The text of `key` in the player's language, `fallback` when there is none.
    static std::string localised(const std::string& key, const std::string& fallback);
};
