#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture as 8-bit RGBA rows from the top, read from and written to PNG with
// libpng. Reading refuses pictures beyond kMaxSide pixels a side.
class PngImage {
public:
    static const uint32_t kMaxSide = 8192;

    // Decodes PNG bytes into RGBA; false (and an empty image) when they are not
    // a readable PNG or the picture is too large.
    bool decode(const std::string& bytes);
    bool load(const std::string& path);

    // Encodes RGB (3 bytes a pixel) or RGBA (4) rows from the top as an 8-bit PNG.
    static bool encode(uint32_t width, uint32_t height, int channels, const std::vector<uint8_t>& pixels,
                       std::string& out);

    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};
