/*
 * Turns block-compressed texture data into RGBA bytes in two passes. `decode` first checks its
 * input, then unpacks the blocks from their Morton positions into a row-by-row grid, and finally
 * computes each pixel. The grid has to be complete before the second pass, because a pixel blends
 * the colours of four neighbouring blocks, with wrap-around at the edges, while its modulation
 * value comes from its own block alone.
 */
#include "core/PvrtcDecoder.h"

#include <array>
#include <vector>

namespace pvrtc_decoder_detail {

// R, G, B, A in 0..255.
using Colour = std::array<int, 4>;

// Repeats the top bits in the low ones so that the full range is reached: 31 gives 255, 16 gives
// 132.
int expand5(uint32_t v)
{
    return static_cast<int>((v << 3) | (v >> 2));
}

int expand4(uint32_t v)
{
    return static_cast<int>((v << 4) | v);
}

// The three bits are repeated to fill eight: 7 gives 255, 4 gives 146.
int expand3(uint32_t v)
{
    return static_cast<int>((v << 5) | (v << 2) | (v >> 1));
}

// Colour A: bits 15..1 of the colour word.
Colour colourA(uint32_t word)
{
    if (word & 0x8000u) {
        // Blue has one bit less here, since bit 0 of the word is the mode bit. It is widened to
        // five bits by repeating its top bit: 8 becomes 17.
        uint32_t blue4 = (word >> 1) & 0xF;
        return {expand5((word >> 10) & 0x1F), expand5((word >> 5) & 0x1F), expand5((blue4 << 1) | (blue4 >> 3)), 255};
    }
    // The 3-bit alpha is doubled to four bits, so a translucent colour reaches at most 14 * 17 =
    // 238.
    return {expand4((word >> 8) & 0xF), expand4((word >> 4) & 0xF), expand3((word >> 1) & 0x7),
            expand4(((word >> 12) & 0x7) << 1)};
}

// Colour B: bits 31..16 of the colour word.
Colour colourB(uint32_t word)
{
    if (word & 0x80000000u)
        return {expand5((word >> 26) & 0x1F), expand5((word >> 21) & 0x1F), expand5((word >> 16) & 0x1F), 255};
    return {expand4((word >> 24) & 0xF), expand4((word >> 20) & 0xF), expand4((word >> 16) & 0xF),
            expand4(((word >> 28) & 0x7) << 1)};
}

// Assembles the bytes low first, whatever the host's byte order or the pointer's alignment.
uint32_t readWord(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool powerOfTwo(uint32_t v)
{
    return v != 0 && (v & (v - 1)) == 0;
}

// The storage index of block (x, y) in a blocksX × blocksY grid (powers of two).
size_t mortonIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
{
    // Bits are interleaved only as far as the shorter side has them; the longer side's remaining
    // bits go on top. In an 8 × 4 grid, block (5, 2) gets 2 from x bit 0, 4 from y bit 1 and 16
    // from x bit 2, which makes 22.
    const uint32_t shorter = blocksX < blocksY ? blocksX : blocksY;
    size_t index = 0;
    size_t bit = 1;
    uint32_t shift = 0;
    for (uint32_t source = 1; source < shorter; source <<= 1) {
        if (y & source)
            index |= bit;
        if (x & source)
            index |= bit << 1;
        bit <<= 2;
        ++shift;
    }
    const uint32_t rest = (blocksX < blocksY ? y : x) >> shift;
    return index | static_cast<size_t>(rest) << (2 * shift);
}

struct Block {
    Colour a;
    Colour b;
    uint32_t modulation;
    bool punchThrough;
};

} // namespace pvrtc_decoder_detail

size_t PvrtcDecoder::dataSize(uint32_t width, uint32_t height)
{
    // A 4 × 4 texture still takes 2 × 2 blocks, 32 bytes.
    const size_t blocksX = width / 4 < 2 ? 2 : width / 4;
    const size_t blocksY = height / 4 < 2 ? 2 : height / 4;
    return blocksX * blocksY * 8;
}

bool PvrtcDecoder::decode(const uint8_t* data, size_t size, uint32_t width, uint32_t height, uint8_t* rgba)
{
    namespace d = pvrtc_decoder_detail;
    // The power-of-two test also refuses zero, and `mortonIndex` relies on it to stay inside the
    // data.
    if (data == nullptr || rgba == nullptr || !d::powerOfTwo(width) || !d::powerOfTwo(height) ||
        size != dataSize(width, height))
        return false;

    const uint32_t blocksX = width / 4 < 2 ? 2 : width / 4;
    const uint32_t blocksY = height / 4 < 2 ? 2 : height / 4;

    // The blocks in grid order.
    std::vector<d::Block> blocks(static_cast<size_t>(blocksX) * blocksY);
    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            const uint8_t* p = data + d::mortonIndex(bx, by, blocksX, blocksY) * 8;
            const uint32_t colours = d::readWord(p + 4);
            blocks[static_cast<size_t>(by) * blocksX + bx] = {d::colourA(colours), d::colourB(colours),
                                                              d::readWord(p), (colours & 1u) != 0};
        }
    }

    // Weights of colour B in eighths, one row for each state of the mode bit.
    static constexpr int kWeights[2][4] = {{0, 3, 5, 8}, {0, 4, 4, 8}};
    const uint32_t decodedWidth = blocksX * 4;
    const uint32_t decodedHeight = blocksY * 4;
    for (uint32_t py = 0; py < height && py < decodedHeight; ++py) {
        // Position against the grid of block colours, which lie at 4 × block + 2.
        const uint32_t gy = py + decodedHeight - 2;
        // Adding the full height before taking 2 off keeps the unsigned value from going below
        // zero. With 8 rows, row 0 gives gy = 6, hence y0 = 1, y1 = 0 and fy = 2: halfway between
        // the last block row and the first.
        const uint32_t y0 = (gy / 4) % blocksY;
        const uint32_t y1 = (y0 + 1) % blocksY;
        const int fy = static_cast<int>(gy % 4);
        for (uint32_t px = 0; px < width && px < decodedWidth; ++px) {
            const uint32_t gx = px + decodedWidth - 2;
            const uint32_t x0 = (gx / 4) % blocksX;
            const uint32_t x1 = (x0 + 1) % blocksX;
            const int fx = static_cast<int>(gx % 4);
            const d::Block& p = blocks[static_cast<size_t>(y0) * blocksX + x0];
            const d::Block& q = blocks[static_cast<size_t>(y0) * blocksX + x1];
            const d::Block& r = blocks[static_cast<size_t>(y1) * blocksX + x0];
            const d::Block& s = blocks[static_cast<size_t>(y1) * blocksX + x1];
            // The four weights sum to 16; with fx and fy both 0, block p counts alone.
            const int wp = (4 - fx) * (4 - fy);
            const int wq = fx * (4 - fy);
            const int wr = (4 - fx) * fy;
            const int ws = fx * fy;

            const d::Block& own = blocks[static_cast<size_t>(py / 4) * blocksX + px / 4];
            // Pixel (5, 6) is column 1, row 2 of its block, so its two bits start at bit 2 * (2 *
            // 4 + 1) = 18.
            const uint32_t value = (own.modulation >> (2 * ((py % 4) * 4 + px % 4))) & 3u;
            const int m = kWeights[own.punchThrough ? 1 : 0][value];

            // Both images carry a factor 16 from the bilinear weights, the mix a factor 8.
            uint8_t* out = rgba + (static_cast<size_t>(py) * width + px) * 4;
            for (int c = 0; c < 4; ++c) {
                const int a = p.a[c] * wp + q.a[c] * wq + r.a[c] * wr + s.a[c] * ws;
                const int b = p.b[c] * wp + q.b[c] * wq + r.b[c] * wr + s.b[c] * ws;
                // 16 * 8 makes the divisor 128, and adding 64 rounds to nearest; full 255 inputs
                // still come out as 255.
                out[c] = static_cast<uint8_t>((a * (8 - m) + b * m + 64) / 128);
            }
            // The colour keeps its half-and-half mix; only the alpha is replaced.
            if (own.punchThrough && value == 2)
                out[3] = 0;
        }
    }
    return true;
}
