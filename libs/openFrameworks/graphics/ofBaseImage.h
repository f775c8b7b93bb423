#pragma once

#include "graphics/ofBaseDraws.h"
#include "graphics/ofBaseHasPixels.h"
#include "graphics/ofBaseHasTexture.h"

// An image: drawn, with pixels and a texture.
class ofBaseImage : public ofBaseDraws, public ofBaseHasTexture, public ofBaseHasPixels {
public:
    ~ofBaseImage() override = default;
};
