#pragma once

#include <string>

namespace skel {

class AtlasPage;

// A named rectangle of an atlas page.
class AtlasRegion {
public:
    std::string name;
    AtlasPage* page = nullptr;
    int x = 0;
    int y = 0;
    int width = 0; // the region's own size (unrotated)
    int height = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool rotate = false;
    // Normalised corners of the rectangle the region occupies in the page.
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
};

} // namespace skel
