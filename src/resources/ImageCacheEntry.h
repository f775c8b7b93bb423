#pragma once

#include "graphics/ScalingImage.h"
#include "resources/ImageEntryState.h"

#include <memory>

// One key of the image cache. `Loading` and `Failed` entries hold no picture;
// every holder of the picture counted one reference.
struct ImageCacheEntry {
    ImageEntryState state = ImageEntryState::Loading;
    int refCount = 0;
    std::unique_ptr<ScalingImage> image;
};
