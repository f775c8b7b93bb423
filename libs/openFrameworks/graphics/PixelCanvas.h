#pragma once

#include "types/ofRectangle.h"

#include <cstdint>

// A plain array of 32-bit pixels (red in bits 0..7, green 8..15, blue 16..23,
// alpha 24..31: bytes R, G, B, A in memory) with a tinted, alpha-composited
// blit, used to render text on the CPU.
class PixelCanvas {
public:
    // Allocates width × height pixels (contents undefined).
    PixelCanvas(int width, int height);
    // Wraps the caller's array of width × height pixels, which stays the caller's.
    PixelCanvas(int width, int height, uint32_t* pixels);
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    uint32_t* getPixels() { return pixels_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // Composites the source rectangle of `source` (the whole canvas when null;
    // clamped to the canvas) at (x, y), each source pixel first tinted with
    // `tint` (0xAARRGGBB; opaque white leaves it unchanged).
    void blit(int x, int y, const PixelCanvas& source, const ofRectangle* sourceRect, uint32_t tint);

private:
    int width_ = 0;
    int height_ = 0;
    uint32_t* pixels_ = nullptr;
    bool owned_ = false;
};
