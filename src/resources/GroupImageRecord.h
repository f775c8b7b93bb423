#pragma once

#include "graphics/ImageRegion.h"

#include <cstdint>

// A group's icon (sheet image and source rectangle, design units) and its
// colour 0xAARRGGBB; 0xFFFFFFFF when the group has none.
struct GroupImageRecord {
    ImageRegion region;
    uint32_t color = 0xFFFFFFFFu;
};
