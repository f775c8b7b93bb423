#pragma once

#include <string>

// A showcase picture: an image path for the resolution folders or a web
// address. `local` is set only in the copies the showcase hands out, where a
// web address was replaced by its documents path.
struct UniverseImageRef {
    std::string path;
    bool local = false;

    bool empty() const { return path.empty(); }
};
