#pragma once

#include "graphics/PixelCanvas.h"

// A pixel canvas over the caller's 32-bit pixel array (not owned) whose size is
// given in design units: width × pixel scale by height × pixel scale pixels.
class ScalingCanvas : public PixelCanvas {
public:
    ScalingCanvas(float width, float height, uint32_t* pixels);
};
