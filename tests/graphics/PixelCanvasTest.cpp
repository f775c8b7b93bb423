/*
 * Checks blending, clipping and pixel ownership of PixelCanvas on tiny canvases, mostly wrapped
 * round local arrays so that results can be read straight from them. Pixels keep red in the low
 * byte, whereas a tint is written with alpha on top, then red, green and blue. The clipping test
 * gives each source column its own red value, so a result shows which column landed where.
 */
#include "graphics/PixelCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // Red is the lowest byte, so `pixel & 0xFF` reads it: rgba(1, 2, 3, 4) is 0x04030201.
    return r | g << 8 | b << 16 | a << 24;
}

} // namespace

TEST(PixelCanvas, BlitTintsAndComposites)
{
    struct Case {
        uint32_t source;
        uint32_t tint;
        uint32_t destination;
        uint32_t result;
    };
    // Red at alpha 128 over opaque blue leaves about half of each, 128 and 127. With tint
    // 0x80FF8000 over an empty pixel, red 200 is halved by alpha to 99, green 100 is halved by the
    // tint and again by alpha to 25, and blue is removed.
    const Case cases[] = {
        {rgba(10, 20, 30, 255), 0xFFFFFFFF, rgba(1, 2, 3, 4), rgba(10, 20, 30, 255)},       // opaque replaces
        {rgba(10, 20, 30, 255), 0xFFFFFFFF, rgba(0, 0, 0, 0), rgba(10, 20, 30, 255)},
        {rgba(10, 20, 30, 0), 0xFFFFFFFF, rgba(1, 2, 3, 4), rgba(1, 2, 3, 4)},              // alpha 0 leaves
        {rgba(10, 20, 30, 0), 0x80FF8000, rgba(1, 2, 3, 4), rgba(1, 2, 3, 4)},
        {rgba(255, 0, 0, 128), 0xFFFFFFFF, rgba(0, 0, 255, 255), rgba(128, 0, 127, 255)},
        {rgba(200, 100, 50, 255), 0x80FF8000, rgba(0, 0, 0, 0), rgba(99, 25, 0, 127)},
        {rgba(200, 100, 50, 255), 0x00FFFFFF, rgba(7, 8, 9, 10), rgba(7, 8, 9, 10)},       // tint alpha 0
    };
    for (const Case& c : cases) {
        uint32_t source = c.source;
        uint32_t destination = c.destination;
        PixelCanvas from(1, 1, &source);
        PixelCanvas to(1, 1, &destination);
        to.blit(0, 0, from, nullptr, c.tint);
        EXPECT_EQ(destination, c.result) << std::hex << c.source << " tint " << c.tint << " over " << c.destination;
    }
}

TEST(PixelCanvas, BlitClipsAgainstBothCanvases)
{
    // A 10 × 1 source whose pixel i is i + 1 (opaque), onto an 8 × 2 canvas.
    std::vector<uint32_t> sourcePixels(10);
    for (uint32_t i = 0; i < 10; ++i)
        sourcePixels[i] = rgba(i + 1, 0, 0, 255);
    PixelCanvas source(10, 1, sourcePixels.data());

    struct Case {
        int x, y;
        const ofRectangle* rect;
        std::vector<uint32_t> firstRowReds; // 0: untouched
    };
    // A rectangle selects source columns and does not shift the target: columns 2 to 4, reds 3 to
    // 5, land at x = 0.
    const ofRectangle middle(2, 0, 3, 1);
    const ofRectangle overhanging(7, -1, 9, 5); // clamped to columns 7..9, row 0
    const ofRectangle outside(20, 0, 5, 1);
    const Case cases[] = {
        {-5, 0, nullptr, {6, 7, 8, 9, 10, 0, 0, 0}}, // its right 5 columns at x = 0
        {3, 0, nullptr, {0, 0, 0, 1, 2, 3, 4, 5}},
        {-10, 0, nullptr, {0, 0, 0, 0, 0, 0, 0, 0}},
        {9, 0, nullptr, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0, 0, &middle, {3, 4, 5, 0, 0, 0, 0, 0}},
        {0, 0, &overhanging, {0, 0, 0, 0, 0, 0, 0, 0}}, // the row it has lands one lower
        {0, 0, &outside, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Fresh zeros for each case; the source reds start at 1, so 0 can only mean untouched.
        std::vector<uint32_t> pixels(16, 0);
        PixelCanvas canvas(8, 2, pixels.data());
        canvas.blit(c.x, c.y, source, c.rect, 0xFFFFFFFF);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[x] & 0xFF, c.firstRowReds[x]) << "case " << i << " x " << x;
        if (c.rect == &overhanging) {
            // Index 8 opens the second row. The rectangle begins at row -1, so source row 0
            // belongs to target row 1, where reds 8 to 10 fill x = 0 to 2.
            EXPECT_EQ(pixels[8] & 0xFF, 8u);
            EXPECT_EQ(pixels[10] & 0xFF, 10u);
            EXPECT_EQ(pixels[11], 0u);
        } else {
            EXPECT_EQ(pixels[8], 0u) << "case " << i;
        }
    }
}

TEST(PixelCanvas, OwnsOnlyWhatItAllocated)
{
    PixelCanvas owned(4, 3);
    ASSERT_NE(owned.getPixels(), nullptr);
    owned.getPixels()[11] = 1; // the whole array is there (ASan checks)
    // An array on the stack: a wrapper that tried to free it would break the run at the end of the
    // inner scope.
    uint32_t mine[2] = {0, 0};
    {
        PixelCanvas wrapped(2, 1, mine);
        EXPECT_EQ(wrapped.getPixels(), mine);
    }
    mine[1] = 5; // still usable after the wrapper is gone
    EXPECT_EQ(mine[1], 5u);
}
