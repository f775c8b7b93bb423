#pragma once

#include "types/ofPoint.h"

// A scrolling widget that tells how far it has scrolled: each component of the
// point is the progress along that axis, 0 at the start and 1 at the end of
// its range.
class IParallaxSource {
public:
    virtual ~IParallaxSource() = default;
    virtual ofPoint getParallaxProgress() = 0;
};
