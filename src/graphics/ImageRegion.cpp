/*
 * Builds the region that covers a whole image from its size.
 */
#include "graphics/ImageRegion.h"

#include "graphics/ScalingImage.h"

ImageRegion::ImageRegion(ScalingImage* image) : image_(image)
{
    if (image != nullptr)
        rect_ = ofRectangle(0.0f, 0.0f, image->getWidth(), image->getHeight());
}
