#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The frame in the current GL framebuffer as an 8-bit RGB picture: rows from
// the top, alpha dropped (frames start from transparent black).
class Screenshot {
public:
    // Reads a width x height frame with glReadPixels.
    bool capture(int frameWidth, int frameHeight);
    // Encodes the captured frame as PNG bytes.
    bool encode(std::string& png) const;

    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;
};
