#pragma once

#include "graphics/ScalingImage.h"

#include <string>

// A design-unit picture of a given size without pixels: it measures like a
// loaded one, reports its draws to the drawing layer's observer under its
// name and draws nothing on GL.
class SizedImage : public ScalingImage {
public:
    SizedImage(float width, float height, const std::string& name = std::string());

    float getWidth() override { return width_; }
    float getHeight() override { return height_; }
    // Nothing to rebuild: the picture has no pixels.
    void reload() override {}

private:
    float width_;
    float height_;
};
