#pragma once

#include <string>

// One font of "fontconfig.xml": its registered name, its file (a data-relative
// path, or an absolute one), its size and line height in design units.
struct FontDescription {
    std::string name;
    std::string path;
    float size = 0.0f;
    float lineHeight = 0.0f;
    // Kept from the file; loading does not use it.
    bool loadAllCharacters = false;
};
