#pragma once

#include "graphics/ImageRegion.h"

// An element's picture and its second picture (empty when it has none).
struct ElementImageRecord {
    ImageRegion picture;
    ImageRegion addition;
};
