/*
 * Pixels are encoded to PNG bytes in memory and decoded back, which checks both directions against
 * each other, and then each direction is given input it has to refuse.
 */
#include "platform/host/PngImage.h"

#include <gtest/gtest.h>

TEST(PngImage, RoundTripsRgbAndRgba)
{
    for (int channels : {3, 4}) {
        std::vector<uint8_t> pixels;
        // The largest value is 14 * 10 + 3 = 143, so no byte wraps, and the channels of a pixel
        // differ, so a red and blue swap would show.
        for (int i = 0; i < 5 * 3; ++i)
            for (int c = 0; c < channels; ++c)
                pixels.push_back(static_cast<uint8_t>(i * 10 + c));
        std::string bytes;
        ASSERT_TRUE(PngImage::encode(5, 3, channels, pixels, bytes));
        // The header: 8-bit, colour type 2 (RGB) or 6 (RGBA).
        EXPECT_EQ(static_cast<uint8_t>(bytes[24]), 8);
        EXPECT_EQ(static_cast<uint8_t>(bytes[25]), channels == 3 ? 2 : 6);
        PngImage image;
        ASSERT_TRUE(image.decode(bytes));
        EXPECT_EQ(image.width, 5u);
        EXPECT_EQ(image.height, 3u);
        for (size_t i = 0; i < 15; ++i) {
            EXPECT_EQ(image.rgba[i * 4], pixels[i * channels]);
            EXPECT_EQ(image.rgba[i * 4 + 2], pixels[i * channels + 2]);
            // Decoded pixels have four bytes even for an RGB source, whose missing alpha reads as
            // opaque.
            EXPECT_EQ(image.rgba[i * 4 + 3], channels == 3 ? 255 : pixels[i * channels + 3]);
        }
    }
}

TEST(PngImage, RefusesBrokenInput)
{
    std::vector<uint8_t> pixels(4 * 4 * 3, 7);
    std::string bytes;
    ASSERT_TRUE(PngImage::encode(4, 4, 3, pixels, bytes));
    PngImage image;
    EXPECT_FALSE(image.decode(bytes.substr(0, bytes.size() / 2)));
    EXPECT_EQ(image.width, 0u);
    EXPECT_TRUE(image.rgba.empty());
    EXPECT_FALSE(image.decode("not a png at all"));
    EXPECT_FALSE(image.load("/nonexistent.png"));
    EXPECT_FALSE(PngImage::encode(0, 4, 3, pixels, bytes));
    EXPECT_FALSE(PngImage::encode(4, 4, 2, pixels, bytes));
    // 100 * 100 * 3 needs 30000 bytes and `pixels` holds 48.
    EXPECT_FALSE(PngImage::encode(100, 100, 3, pixels, bytes));
}
