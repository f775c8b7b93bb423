#pragma once

#include "graphics/graphic/Graphic.h"

class ScalingImage;

namespace graphic {

// A node that shows an image of the image cache.
class BaseRenderedImage : public Graphic {
public:
    virtual ScalingImage* getImage() const = 0;
};

} // namespace graphic
