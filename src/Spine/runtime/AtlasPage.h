#pragma once

#include <string>

namespace skel {

// One picture of an atlas. `width` and `height` start as the atlas text gives
// them; the texture hook may set them to the loaded texture's size.
class AtlasPage {
public:
    std::string name;
    int width = 0;
    int height = 0;
    // The size the atlas text gives: region UVs are computed against it.
    int textWidth = 0;
    int textHeight = 0;
    // The texture object the hook made (owned by the hooks), or null.
    void* rendererObject = nullptr;
};

} // namespace skel
