#pragma once

#include "types/ofRectangle.h"

class ScalingImage;

// An image of the image cache (not owned) and the source rectangle of it that
// a widget draws, in the image's design units.
class ImageRegion {
public:
    ImageRegion() = default;
    ImageRegion(ScalingImage* image, const ofRectangle& rect) : image_(image), rect_(rect) {}
    // The whole image; no image gives an empty rectangle.
    explicit ImageRegion(ScalingImage* image);

    ScalingImage* getImage() const { return image_; }
    const ofRectangle& getRect() const { return rect_; }

private:
    ScalingImage* image_ = nullptr;
    ofRectangle rect_;
};
