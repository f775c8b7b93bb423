#pragma once

#include "graphics/ImageRegion.h"

#include <cstdint>
#include <string>

// A border style: its image file, the whole image as a region (empty when the
// image is missing) and the caption colour 0xAARRGGBB.
struct ElementStyleRecord {
    std::string imageFile;
    ImageRegion region;
    uint32_t captionColor = 0xFF000000u;
};
