#pragma once

#include <string>

// One resolution level of the image cache: a folder under the bundle's
// "resolution" folder and the draw scale of the pictures found there (1 for
// the preferred folder, 2 for a folder of half-size pictures).
struct ImageResolution {
    std::string folder;
    float scale = 1.0f;
};
