/*
 * Converts a design size to whole pixels once, at construction, cutting fractions: 10.5 at pixel
 * scale 1.5 is 15.75, so 15.
 */
#include "graphics/ScalingCanvas.h"

#include "graphics/ScreenScaler.h"

ScalingCanvas::ScalingCanvas(float width, float height, uint32_t* pixels)
    : PixelCanvas(static_cast<int>(width * ScreenScaler::instance().getPixelScale()),
                  static_cast<int>(height * ScreenScaler::instance().getPixelScale()), pixels)
{
}
