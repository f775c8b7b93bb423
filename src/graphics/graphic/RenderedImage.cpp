/*
 * Draws a borrowed image centred on the node's origin, with the node colour set first. Without an
 * image the size is 0 by 0 and nothing is drawn.
 */
#include "graphics/graphic/RenderedImage.h"

#include "core/Rounding.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"

namespace graphic {

int RenderedImage::getWidth() const
{
    return image_ != nullptr ? truncToInt(image_->getWidth()) : 0;
}

int RenderedImage::getHeight() const
{
    return image_ != nullptr ? truncToInt(image_->getHeight()) : 0;
}

void RenderedImage::drawSelf()
{
    if (image_ == nullptr)
        return;
    ofSetColor(truncToInt(color_.r), truncToInt(color_.g), truncToInt(color_.b), truncToInt(color_.a));
    // Whole-number halves keep the corner on a whole unit: a width of 101 spans -50 to 51.
    const int w = getWidth();
    const int h = getHeight();
    image_->draw(static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), static_cast<float>(w),
                 static_cast<float>(h));
}

} // namespace graphic
