#pragma once

// Pictures for the widget benchmarks.
#include "graphics/ScalingImage.h"
#include "platform/host/PngImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A 64 x 64 picture of a colour chosen by `index`, decoded from PNG bytes made
// in memory and named `name`, with its texture when a GL context is current.
inline std::unique_ptr<ScalingImage> benchPicture(int index, const std::string& name)
{
    std::vector<uint8_t> pixels(64u * 64u * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(60 * index);
        pixels[i + 1] = static_cast<uint8_t>(i / 64);
        pixels[i + 2] = 128;
        pixels[i + 3] = 255;
    }
    std::string png;
    PngImage::encode(64, 64, 4, pixels, png);
    auto image = std::make_unique<ScalingImage>();
    image->loadImage(name, png, false);
    return image;
}
