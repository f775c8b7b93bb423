#pragma once

#include <cstddef>
#include <cstdint>

// Decodes 4-bit PVRTC texture data to RGBA bytes on the CPU, for GL
// implementations without the PVRTC extension.
//
// The data is a sequence of 8-byte blocks of 4 × 4 pixels in Morton order
// (the y bit of each pair below the x bit; the extra bits of the longer side
// on top). Each block holds a 32-bit modulation word (2 bits a pixel, row by
// row from the low bits) and a 32-bit colour word with two colours, each
// opaque (5-5-5 or 5-5-4 bits) or translucent (3-bit alpha, 4-4-4 or 4-4-3
// bits), and a mode bit. The two colours of all blocks form two low-resolution
// images that are upscaled bilinearly with wrap-around, a block's colour lying
// on the pixel two to the right and two below its corner; each pixel mixes the
// two images by its modulation value: 0, 3/8, 5/8 or 1, or with the mode bit
// set 0, 1/2, 1/2 with alpha 0 (punch-through), 1.
class PvrtcDecoder {
public:
    // Bytes of 4-bit data for a texture of that size: at least 2 × 2 blocks.
    static size_t dataSize(uint32_t width, uint32_t height);

    // Decodes `size` bytes of data for a width × height texture into `rgba`
    // (width × height × 4 bytes, top row first). Width and height must be powers
    // of two and `size` must equal dataSize; otherwise nothing is written and the
    // answer is false. Textures smaller than 8 × 8 decode as 2 × 2 blocks and are
    // cropped.
    static bool decode(const uint8_t* data, size_t size, uint32_t width, uint32_t height, uint8_t* rgba);
};
