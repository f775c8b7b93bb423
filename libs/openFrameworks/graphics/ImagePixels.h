#pragma once

#include <cstddef>

// Image types.
constexpr int OF_IMAGE_GRAYSCALE = 0;
constexpr int OF_IMAGE_COLOR = 1;
constexpr int OF_IMAGE_COLOR_ALPHA = 2;
constexpr int OF_IMAGE_UNDEFINED = 3;

// The pixel store of an image: rows top row first without gaps, each pixel's
// bytes in R, G, B(, A) order; or, when compressed, PVRTC blocks as the file
// holds them.
struct ImagePixels {
    unsigned char* pixels = nullptr; // owned
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int bytesPerPixel = 0;
    int glDataType = 0x1908; // GL_RGBA
    int imageType = OF_IMAGE_UNDEFINED;
    bool bAllocated = false;
    bool bCompressed = false;
    size_t size = 0; // bytes at `pixels`
};
