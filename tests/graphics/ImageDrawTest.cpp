/*
 * Loads pictures with their textures, draws them into the hidden frame and reads the frame back.
 * Lossless pictures are compared pixel by pixel with their own decoded store, composited in
 * integers over the blue background; the other tests probe single points whose colours follow from
 * the fixture's layout. Decoding errors that would spoil the store and the texture alike go unseen
 * by the first method, which is why fixed colours are checked as well. A test that draws several
 * pictures in one place has to clear the frame between them.
 */
#include "HeadlessFrame.h"
#include "graphics/ofImage.h"
#include "support/PvrFile.h"
#include "support/TempDir.h"

#include <GLES/gl.h>

#include <cstdlib>

namespace {

class ImageDraw : public HeadlessFrame {
protected:
    // Checks that the frame shows `image` 1:1 at (x, y) over the blue background,
    // every pixel within the tolerance of its source pixel composited over blue.
    void expectDrawn(ofImage& image, int x, int y, int tolerance)
    {
        const ImagePixels& store = image.getPixelStore();
        // The store is the reference for the comparison, so the pixels must still be in memory
        // after the upload.
        ASSERT_TRUE(store.bAllocated);
        const std::vector<uint8_t> frame = this->frame();
        // At most five mismatches are reported for a picture; a wholly wrong one would otherwise
        // print thousands of lines.
        int failures = 0;
        for (int row = 0; row < store.height && failures < 5; ++row) {
            for (int col = 0; col < store.width && failures < 5; ++col) {
                const unsigned char* s = store.pixels + (static_cast<size_t>(row) * store.width + col) * store.bytesPerPixel;
                // A one-byte store is grey, so its byte stands for red, green and blue alike, and
                // alpha stays opaque.
                int r = s[0], g = s[0], b = s[0], a = 255;
                if (store.bytesPerPixel >= 3) {
                    g = s[1];
                    b = s[2];
                }
                if (store.bytesPerPixel == 4)
                    a = s[3];
                // Source-over blending on {0, 0, 255}: a red pixel of 255 with alpha 128 gives red
                // 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127. A fully transparent pixel
                // leaves the background.
                const Rgba expected{static_cast<uint8_t>(r * a / 255), static_cast<uint8_t>(g * a / 255),
                                    static_cast<uint8_t>((b * a + 255 * (255 - a)) / 255), 255};
                // The picture must lie wholly inside the 256 × 256 frame, since this index is not
                // checked.
                const uint8_t* f = &frame[(static_cast<size_t>(y + row) * kSide + x + col) * 4];
                const auto result = near(Rgba{f[0], f[1], f[2], f[3]}, expected, tolerance);
                if (!result) {
                    ADD_FAILURE() << image.getFileName() << " at " << col << ", " << row << ": " << result.message();
                    ++failures;
                }
            }
        }
    }
};

} // namespace

TEST_F(ImageDraw, LosslessPicturesDrawTheirPixels)
{
    const char* names[] = {"icons/star", "grey.png", "palette.png", "alpha.webp", "picture.jp2", "picture.j2k",
                           "w100x60.png"};
    for (const char* name : names) {
        // The pictures share one position, so without a fresh frame a transparent pixel would show
        // the picture before it.
        clearToBlue();
        ofImage image;
        ASSERT_EQ(image.loadImage(name), OF_IMAGE_LOADED) << name;
        image.draw(20, 30);
        // A difference of 2 leaves room for rounding in the blending and in the sum above.
        expectDrawn(image, 20, 30, 2);
    }
}

TEST_F(ImageDraw, ColoursLandWhereTheyBelong)
{
    ofImage star;
    ofImage webp;
    ASSERT_EQ(star.loadImage("icons/star"), OF_IMAGE_LOADED);
    ASSERT_EQ(webp.loadImage("alpha.webp"), OF_IMAGE_LOADED);
    star.draw(0, 0);
    // The WebP starts at x = 100, so frame column 125 is its column 25 and column 105 its column
    // 5.
    webp.draw(100, 0);
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_TRUE(near(pixel(5, 5), red, 2));
    EXPECT_TRUE(near(pixel(25, 5), green, 2));
    EXPECT_TRUE(near(pixel(5, 25), blue, 2));
    EXPECT_TRUE(near(pixel(25, 25), blue, 2)); // transparent quadrant shows the background
    EXPECT_TRUE(near(pixel(125, 5), red, 2));  // the WebP's red is on top
    EXPECT_TRUE(near(pixel(125, 25), green, 2));
    EXPECT_TRUE(near(pixel(105, 5), blue, 2)); // its transparent half
}

TEST_F(ImageDraw, JpegFlatAreas)
{
    ofImage image;
    ASSERT_EQ(image.loadImage("a/b.jpg"), OF_IMAGE_LOADED);
    image.draw(0, 0);
    // The probes lie well inside the four flat areas, away from the edges where JPEG blurs
    // neighbouring colours.
    EXPECT_TRUE(near(pixel(10, 10), Rgba{200, 30, 30, 255}, 10));
    EXPECT_TRUE(near(pixel(50, 10), Rgba{30, 180, 30, 255}, 10));
    EXPECT_TRUE(near(pixel(10, 40), Rgba{30, 30, 200, 255}, 10));
    EXPECT_TRUE(near(pixel(50, 40), Rgba{255, 255, 255, 255}, 10));
}

TEST_F(ImageDraw, SubsectionOfTheRightHalf)
{
    ofImage star;
    ASSERT_EQ(star.loadImage("icons/star"), OF_IMAGE_LOADED);
    // The first four numbers place a 16 × 32 area at (40, 40), the last four choose the source
    // from column 16 on. That half is green above and transparent below, so the colour changes at
    // y = 40 + 16 = 56.
    star.drawSubsection(40, 40, 16, 32, 16, 0, 16, 32);
    const Rgba green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    for (int y = 40; y < 72; ++y) {
        for (int x = 40; x < 56; ++x)
            ASSERT_TRUE(near(pixel(x, y), y < 56 ? green : blue, 2)) << x << ", " << y;
        ASSERT_TRUE(near(pixel(60, y), blue, 0)) << y; // nothing drawn beside it
    }
}

TEST_F(ImageDraw, SizedDrawAndAnchor)
{
    ofImage star;
    ASSERT_EQ(star.loadImage("icons/star"), OF_IMAGE_LOADED);
    star.setAnchorPercent(0.5f, 0.5f);
    star.draw(100, 100, 64, 64); // centred on (100, 100), twice the size
    // The picture covers 100 - 32 = 68 up to 131 on both axes, so (70, 70) shows source pixel (1,
    // 1) and (129, 70) shows (30, 1).
    EXPECT_TRUE(near(pixel(70, 70), Rgba{255, 0, 0, 255}, 2));
    EXPECT_TRUE(near(pixel(129, 70), Rgba{0, 255, 0, 255}, 2));
    EXPECT_TRUE(near(pixel(70, 129), Rgba{0, 0, 255, 255}, 2));
    EXPECT_TRUE(near(pixel(66, 66), Rgba{0, 0, 255, 255}, 0)); // outside
}

TEST_F(ImageDraw, PvrtcTextureDecodedOnTheCpu)
{
    TempDir dir;
    dir.write("grey.pvr", PvrFile::uniform(8, 8, 0x55555555).bytes());
    PvrFile twoBit = PvrFile::uniform(16, 8, 0);
    twoBit.format = 24;
    twoBit.bitsPerPixel = 2;
    // 16 * 8 pixels at 2 bits make 32 bytes, so the payload agrees with the header.
    twoBit.payload.resize(32);
    dir.write("two.pvr", twoBit.bytes());
    // The base class replaces this root in its TearDown.
    ofSetDataPathRoot(dir.path() + "/");

    ofImage grey;
    ASSERT_EQ(grey.loadImage("grey.pvr"), OF_IMAGE_LOADED);
    EXPECT_EQ(grey.getWidth(), 8);
    EXPECT_EQ(grey.getImageType(), OF_IMAGE_COLOR_ALPHA);
    // The store holds plain RGBA pixels instead of the compressed blocks, so the draw below does
    // not depend on the driver knowing PVRTC.
    EXPECT_FALSE(grey.getPixelStore().bCompressed);
    grey.draw(10, 10);
    for (int y = 10; y < 18; ++y)
        for (int x = 10; x < 18; ++x)
            ASSERT_TRUE(near(pixel(x, y), Rgba{96, 96, 96, 255}, 3)) << x << ", " << y;

    ofImage two;
    EXPECT_EQ(two.loadImage("two.pvr"), OF_IMAGE_NOT_LOADED);
}
