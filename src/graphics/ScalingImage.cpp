/*
 * Lets an ofImage be measured and drawn in design units. The base scale and load downscale feed an
 * effective scale, which turns the picture's pixels into its reported size. Each draw first tells
 * the draw sink, if there is one, the design rectangles, then multiplies by the pixel scale and
 * passes on to ofImage.
 */
#include "graphics/ScalingImage.h"

#include "graphics/ofDrawSink.h"
#include "graphics/ScreenScaler.h"

namespace scaling_image_detail {

float pixelScale()
{
    return ScreenScaler::instance().getPixelScale();
}

} // namespace scaling_image_detail

float ScalingImage::getPixelScale()
{
    return scaling_image_detail::pixelScale();
}

void ScalingImage::setScale(float f)
{
    // Computed afresh from the stored factors, so f replaces an earlier f instead of adding to it.
    effectiveScale_ = baseScale_ * loadDownscale_ * f;
}

void ScalingImage::setBaseScale(float base)
{
    // Swapping the old base for the new keeps a factor given to setScale: effective 1 at base 0.5
    // becomes 4 at base 2. The base must not be 0, because the next change divides by it.
    effectiveScale_ = effectiveScale_ / baseScale_ * base;
    baseScale_ = base;
}

void ScalingImage::setLoadDownscale(float downscale)
{
    // Swapped as in setBaseScale, so the same rule against 0 holds.
    effectiveScale_ = effectiveScale_ / loadDownscale_ * downscale;
    loadDownscale_ = downscale;
}

float ScalingImage::getWidth()
{
    // 200 pixels at effective scale 0.5 and pixel scale 2 measure 50 design units.
    return effectiveScale_ * ofImage::getWidth() / scaling_image_detail::pixelScale();
}

float ScalingImage::getHeight()
{
    return effectiveScale_ * ofImage::getHeight() / scaling_image_detail::pixelScale();
}

void ScalingImage::draw(float x, float y)
{
    draw(x, y, getWidth(), getHeight());
}

void ScalingImage::draw(float x, float y, float width, float height)
{
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->image(fileName, ofRectangle(x, y, width, height), ofRectangle(0, 0, getWidth(), getHeight()));
    float ps = scaling_image_detail::pixelScale();
    ofImage::draw(x * ps, y * ps, width * ps, height * ps);
}

void ScalingImage::drawSubsection(float x, float y, float width, float height, float sx, float sy, float sw, float sh)
{
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->image(fileName, ofRectangle(x, y, width, height), ofRectangle(sx, sy, sw, sh));
    float ps = scaling_image_detail::pixelScale();
    // The inverse of getWidth, taking design units back to image pixels: with pixel scale 2 and
    // effective scale 0.5 the factor is 4, so 50 units cover 200 pixels.
    float source = ps / effectiveScale_;
    ofImage::drawSubsection(x * ps, y * ps, width * ps, height * ps, sx * source, sy * source, sw * source,
                            sh * source);
}

void ScalingImage::drawSubsection(float x, float y, float z, float width, float height, float sx, float sy, float sw,
                                  float sh)
{
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->image(fileName, ofRectangle(x, y, width, height), ofRectangle(sx, sy, sw, sh));
    float ps = scaling_image_detail::pixelScale();
    float source = ps / effectiveScale_;
    // The depth z is passed on unscaled; only x, y and the sizes are design units.
    ofImage::drawSubsection(x * ps, y * ps, z, width * ps, height * ps, sx * source, sy * source, sw * source,
                            sh * source);
}

int ScalingImage::loadImage(const std::string& path, bool freePixels)
{
    return ofImage::loadImage(path, freePixels, loadDownscale_);
}

void ScalingImage::reload()
{
    // The texture name belonged to the lost context.
    tex.forget();
    // Without pixels only the file can bring the picture back.
    if (!myPixels.bAllocated)
        bLoaded = false;
    loadImage(fileName, bFreePixels);
}

size_t ScalingImage::getImageMemorySize() const
{
    // Widened first so large pictures do not overflow int; 100 × 100 at 32 bits gives 40000 bytes.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bpp) / 8u;
}
