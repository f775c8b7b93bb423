#pragma once

#include <string>

// STAND-IN for the design-unit image until images and fonts land: a picture
// size in pixels and an effective scale, measured in design units; drawing
// only reports to the drawing layer's observer. Its owner replaces this file; callers use only what the real class
// offers.
class ScalingImage {
public:
    ScalingImage() = default;
    virtual ~ScalingImage() = default;
    ScalingImage(const ScalingImage&) = delete;
    ScalingImage& operator=(const ScalingImage&) = delete;

    // Design units: effective scale × pixels / the screen scaler's pixel scale.
    virtual float getWidth();
    virtual float getHeight();
    float getUnscaledWidth() const { return static_cast<float>(pixelWidth_); }
    float getUnscaledHeight() const { return static_cast<float>(pixelHeight_); }
    void setScale(float scale) { scale_ = scale; }
    const std::string& getFileName() const { return fileName; }

    // Destination in design units, source in the image's units.
    void drawSubsection(float x, float y, float width, float height, float sx, float sy, float sw, float sh);

protected:
    std::string fileName;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    float scale_ = 1.0f;
};
