#pragma once

#include "graphics/graphic/BaseRenderedImage.h"

class ScalingImage;

namespace graphic {

// An image of the image cache (not owned: its owner keeps and releases it),
// tinted with the node colour.
class RenderedImage : public BaseRenderedImage {
public:
    explicit RenderedImage(ScalingImage* image = nullptr) : image_(image) {}

    ScalingImage* getImage() const override { return image_; }
    void setImage(ScalingImage* image) { image_ = image; }
    int getWidth() const override;
    int getHeight() const override;
    void drawSelf() override;

private:
    ScalingImage* image_ = nullptr;
};

} // namespace graphic
