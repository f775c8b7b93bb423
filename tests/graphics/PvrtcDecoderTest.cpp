/*
 * Feeds hand-made blocks to PvrtcDecoder and checks the RGBA bytes that come out. A block takes 8
 * bytes, a modulation word and a colour word, and covers 4 × 4 pixels. Payloads repeat the same
 * colours in every block, so blending between neighbours changes nothing and the expected values
 * stay simple.
 */
#include "core/PvrtcDecoder.h"
#include "support/PvrFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> decode(const std::string& payload, uint32_t width, uint32_t height)
{
    // Prefilled so that a byte the decoder skips reads 238, which differs from the 0 and 255 of
    // black and white.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0xEE);
    EXPECT_TRUE(PvrtcDecoder::decode(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), width, height,
                                     rgba.data()));
    return rgba;
}

// The payload of `blocks` blocks, all black (modulation 0) but the one at `white`.
std::string oneWhiteBlock(size_t blocks, size_t white)
{
    // Blocks differ in modulation alone, which keeps the edges of the white block sharp.
    std::string payload;
    for (size_t i = 0; i < blocks; ++i)
        payload += PvrFile::block(i == white ? 0xFFFFFFFFu : 0u, PvrFile::kBlackWhite);
    return payload;
}

} // namespace

TEST(PvrtcDecoder, ModulationMixesTheTwoColours)
{
    struct Case {
        uint32_t modulation;
        uint32_t colours;
        int grey;      // every colour component
        int alpha;
        int tolerance;
    };
    // Each word repeats one 2-bit value for its 16 pixels: 0x55555555 is 01 throughout and
    // 0xAAAAAAAA is 10. 3/8 of 255 is about 96 and 5/8 about 159, with some room for rounding.
    // Setting bit 0 of the colour word switches to the punch-through set.
    const Case cases[] = {
        {0x00000000, PvrFile::kBlackWhite, 0, 255, 0},
        {0xFFFFFFFF, PvrFile::kBlackWhite, 255, 255, 0},
        {0x55555555, PvrFile::kBlackWhite, 96, 255, 3},  // 3/8
        {0xAAAAAAAA, PvrFile::kBlackWhite, 159, 255, 3}, // 5/8
        {0x55555555, PvrFile::kBlackWhite | 1, 128, 255, 1}, // punch-through set: 1/2
        {0xAAAAAAAA, PvrFile::kBlackWhite | 1, 128, 0, 1},   // 1/2 with alpha 0
        {0xFFFFFFFF, PvrFile::kBlackWhite | 1, 255, 255, 0},
    };
    for (const Case& c : cases) {
        std::string payload;
        for (int i = 0; i < 4; ++i)
            payload += PvrFile::block(c.modulation, c.colours);
        const std::vector<uint8_t> rgba = decode(payload, 8, 8);
        for (size_t p = 0; p < rgba.size(); p += 4) {
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR(rgba[p + i], c.grey, c.tolerance) << std::hex << c.modulation << " pixel " << p / 4;
            ASSERT_EQ(rgba[p + 3], c.alpha) << std::hex << c.modulation << " pixel " << p / 4;
        }
    }
}

TEST(PvrtcDecoder, TranslucentColours)
{
    // Colour B translucent: alpha 3 bits (7 -> 14/15), red 4 bits 0xF, green and blue 0.
    const uint32_t colours = (0x7u << 28 | 0xFu << 24) | 0x8000u;
    std::string payload;
    for (int i = 0; i < 4; ++i)
        payload += PvrFile::block(0xFFFFFFFF, colours);
    const std::vector<uint8_t> rgba = decode(payload, 8, 8);
    // Modulation of all ones takes colour B alone. Red 15/15 gives 255, and alpha 14/15 gives 14 *
    // 17 = 238.
    EXPECT_EQ((std::vector<int>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::vector<int>{255, 0, 0, 238}));
}

TEST(PvrtcDecoder, BlocksFollowMortonOrder)
{
    struct Case {
        uint32_t width, height;
        size_t white;     // storage index of the white block
        uint32_t bx, by;  // where it lands
    };
    // Index bits alternate y, x from the lowest up until the shorter side runs out. In 4 × 2
    // blocks, 5 = 0b101 gives y = 1 and x = 0 from the low pair, and the last bit adds 2 to x:
    // block (2, 1). In 2 × 4 blocks the same bit adds 2 to y: block (0, 3).
    const Case cases[] = {
        {8, 8, 1, 0, 1},   // the y bit is the lower one
        {8, 8, 2, 1, 0},
        {16, 16, 7, 1, 3}, // 0b0111: y = 0b11, x = 0b01
        {16, 8, 5, 2, 1},  // 4 × 2 blocks: one pair of bits, then the rest of x
        {8, 16, 5, 0, 3},  // 2 × 4 blocks: the rest is y
    };
    for (const Case& c : cases) {
        const size_t blocks = PvrtcDecoder::dataSize(c.width, c.height) / 8;
        const std::vector<uint8_t> rgba = decode(oneWhiteBlock(blocks, c.white), c.width, c.height);
        for (uint32_t y = 0; y < c.height; ++y) {
            for (uint32_t x = 0; x < c.width; ++x) {
                // Dividing by 4 turns a pixel position into its block position. Red is enough to
                // compare, as blocks are black or white.
                const bool inside = x / 4 == c.bx && y / 4 == c.by;
                ASSERT_EQ(rgba[(y * c.width + x) * 4], inside ? 255 : 0)
                    << c.width << "x" << c.height << " block " << c.white << " at " << x << ", " << y;
            }
        }
    }
}

TEST(PvrtcDecoder, SmallTexturesAreCropped)
{
    // Small sizes still take the minimum of 2 × 2 blocks: 4 * 8 = 32 bytes.
    EXPECT_EQ(PvrtcDecoder::dataSize(4, 4), 32u);
    EXPECT_EQ(PvrtcDecoder::dataSize(2, 1), 32u);
    // A 4 × 4 texture: the top-left quarter of its 2 × 2 blocks.
    const std::vector<uint8_t> rgba = decode(oneWhiteBlock(4, 0), 4, 4);
    ASSERT_EQ(rgba.size(), 64u);
    // Block 0 alone covers the cropped area, so the other three, which are black, must not show.
    for (size_t p = 0; p < rgba.size(); p += 4)
        EXPECT_EQ(rgba[p], 255) << p / 4;
}

TEST(PvrtcDecoder, RefusesWrongSizes)
{
    // These 32 bytes fit 8 × 8 exactly, so each call below spoils one thing: a byte too few, a
    // size that needs more data, a width that is not a power of two, a zero width, and no data at
    // all.
    const std::string payload = oneWhiteBlock(4, 0);
    std::vector<uint8_t> rgba(64 * 4, 0xEE);
    const auto* data = reinterpret_cast<const uint8_t*>(payload.data());
    EXPECT_FALSE(PvrtcDecoder::decode(data, payload.size() - 1, 8, 8, rgba.data()));
    EXPECT_FALSE(PvrtcDecoder::decode(data, payload.size(), 16, 8, rgba.data())); // needs 64 bytes
    EXPECT_FALSE(PvrtcDecoder::decode(data, payload.size(), 6, 8, rgba.data()));
    EXPECT_FALSE(PvrtcDecoder::decode(data, payload.size(), 0, 8, rgba.data()));
    EXPECT_FALSE(PvrtcDecoder::decode(nullptr, payload.size(), 8, 8, rgba.data()));
    // The fill is still in the first byte, so the refused calls did not write there.
    EXPECT_EQ(rgba[0], 0xEE);
}
