#pragma once

#include "graphics/ofImage.h"

#include <cstddef>

// An image drawn and measured in design units, carrying the scale factors the
// image cache sets: the base scale of the resolution folder or size suffix, the
// shrink applied while loading, and the effective scale they give.
class ScalingImage : public ofImage {
public:
    using ofImage::loadImage;

    // Effective scale = base scale × load downscale × f.
    void setScale(float f);
    void setBaseScale(float base);
    // The shrink applied by the next load; the effective scale follows.
    void setLoadDownscale(float downscale);
    float getEffectiveScale() const { return effectiveScale_; }
    // Window pixels per design unit, as every design-unit drawing uses it.
    static float getPixelScale();
    float getBaseScale() const { return baseScale_; }
    float getLoadDownscale() const { return loadDownscale_; }

    // Design units: the effective scale times the pixels, over the pixel scale.
    float getWidth() override;
    float getHeight() override;
    float getUnscaledWidth() { return ofImage::getWidth(); }
    float getUnscaledHeight() { return ofImage::getHeight(); }
    void draw(float x, float y) override;
    void draw(float x, float y, float width, float height) override;
    // Destination in design units, source in design units of the image.
    void drawSubsection(float x, float y, float width, float height, float sx, float sy, float sw, float sh);
    void drawSubsection(float x, float y, float z, float width, float height, float sx, float sy, float sw, float sh);

    // Loads shrinking by the load downscale.
    int loadImage(const std::string& path, bool freePixels) override;
    // After a context loss: uploads the kept pixels again, or decodes the file
    // again when its pixels were freed.
    void reload() override;
    // Width × height × bits per pixel / 8.
    size_t getImageMemorySize() const;

private:
    float effectiveScale_ = 1.0f;
    float baseScale_ = 1.0f;
    float loadDownscale_ = 1.0f;
};
