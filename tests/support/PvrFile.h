#pragma once

#include <cstdint>
#include <string>

// Legacy (version 2) PVR files written byte by byte for tests.
struct PvrFile {
    uint32_t width = 8;
    uint32_t height = 8;
    uint32_t format = 25;     // 25: PVRTC 4 bits a pixel; 24: 2 bits
    uint32_t dataLength = 32; // the header's data-length word
    uint32_t bitsPerPixel = 4;
    std::string payload;      // what follows the 52-byte header

    // The header and the payload.
    std::string bytes() const;

    // One 8-byte PVRTC block: the modulation word, then the colour word.
    static std::string block(uint32_t modulation, uint32_t colours);
    // The colour word of a block whose colour A is opaque black and colour B
    // opaque white, modulation mode 0.
    static constexpr uint32_t kBlackWhite = 0xFFFF8000u;
    // A 4-bit file of that size whose blocks all have the given modulation word and kBlackWhite.
    static PvrFile uniform(uint32_t width, uint32_t height, uint32_t modulation);
};
