/*
 * Checks that scaled images and canvases convert between picture pixels and design units through
 * the one shared pixel scale. The arithmetic is tried on an image given its size by hand, then
 * real pictures are loaded, drawn and compared with what the frame holds. Because the scale lives
 * in a singleton, a test sets it before measuring and the fixture resets it afterwards.
 */
#include "HeadlessFrame.h"
#include "graphics/ScalingCanvas.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"

#include <GLES/gl.h>

#include <vector>

namespace {

// An image with the given facts and no pixels, for the arithmetic.
class FactsImage : public ScalingImage {
public:
    FactsImage(int w, int h, int bits)
    {
        width = w;
        height = h;
        bpp = bits;
    }
};

class ScalingImageTest : public HeadlessFrame {
protected:
    void TearDown() override
    {
        // The pixel scale outlives a test, so leaving 2 behind would halve the widths that later
        // tests measure.
        ScreenScaler::instance().reset();
        HeadlessFrame::TearDown();
    }

    // Whether the frame shows the picture's top-left pixel colour at (x, y).
    bool showsPicture(ofImage& image, int x, int y)
    {
        // The colour comes from the image's own pixels, so an image that freed them after upload
        // gives false; pass one that kept them.
        const ImagePixels& store = image.getPixelStore();
        if (!store.bAllocated)
            return false;
        Rgba expected{store.pixels[0], store.pixels[1], store.pixels[2], 255};
        // The picture's corner must differ from the blue background to show anything.
        EXPECT_FALSE(near(expected, Rgba{0, 0, 255, 255}, 20));
        return near(pixel(x, y), expected, 3);
    }
};

} // namespace

TEST_F(ScalingImageTest, ScaleFactors)
{
    ScreenScaler::instance().setPixelScale(2.0f);
    FactsImage image(100, 50, 32);
    // Width is picture pixels times effective scale over pixel scale: 100 * 1 / 2 = 50.
    EXPECT_FLOAT_EQ(image.getWidth(), 50.0f);
    EXPECT_FLOAT_EQ(image.getHeight(), 25.0f);
    EXPECT_FLOAT_EQ(image.getUnscaledWidth(), 100.0f);

    image.setLoadDownscale(2.0f);
    image.setBaseScale(2.0f);
    image.setScale(1.0f);
    // The load downscale, base scale and own scale multiply: 2 * 2 * 1 = 4, so the width is 100 *
    // 4 / 2 = 200.
    EXPECT_FLOAT_EQ(image.getEffectiveScale(), 4.0f);
    EXPECT_FLOAT_EQ(image.getWidth(), 200.0f);
    image.setBaseScale(1.0f);
    EXPECT_FLOAT_EQ(image.getEffectiveScale(), 2.0f);

    EXPECT_EQ(FactsImage(256, 256, 32).getImageMemorySize(), 262144u);
    // Depth is in bits: 256 * 256 * 4 / 8 = 32768 bytes, less than one byte a pixel.
    EXPECT_EQ(FactsImage(256, 256, 4).getImageMemorySize(), 32768u);

    std::vector<uint32_t> pixels(21 * 10);
    ScalingCanvas canvas(10.5f, 5.0f, pixels.data());
    // The canvas takes design units: 10.5 * 2 = 21 pixels across, which is why the buffer holds 21
    // * 10.
    EXPECT_EQ(canvas.getWidth(), 21);
    EXPECT_EQ(canvas.getHeight(), 10);
    EXPECT_EQ(canvas.getPixels(), pixels.data());
}

TEST_F(ScalingImageTest, DrawsAndLoadsInDesignUnits)
{
    ScreenScaler::instance().setPixelScale(2.0f);
    ScalingImage image;
    ASSERT_EQ(image.loadImage("w100x60.png", false), OF_IMAGE_LOADED);
    EXPECT_FLOAT_EQ(image.getWidth(), 50.0f);
    image.draw(10, 10);
    EXPECT_TRUE(showsPicture(image, 20, 20));
    EXPECT_TRUE(near(pixel(19, 19), Rgba{0, 0, 255, 255}, 0)) << "nothing before (20, 20)";
    ASSERT_FALSE(GlCalls::get().draws.empty());

    ScalingImage shrunk;
    shrunk.setLoadDownscale(2.0f);
    ASSERT_EQ(shrunk.loadImage("w100x60.png", false), OF_IMAGE_LOADED);
    EXPECT_FLOAT_EQ(shrunk.getUnscaledWidth(), 50.0f);
    EXPECT_FLOAT_EQ(shrunk.getUnscaledHeight(), 30.0f);
    EXPECT_FLOAT_EQ(shrunk.getWidth(), 50.0f) << "the shrink is made up for by the effective scale";
}

TEST_F(ScalingImageTest, ReloadAfterAContextLossBringsThePictureBack)
{
    for (bool freePixels : {false, true}) {
        SCOPED_TRACE(freePixels);
        // Without this, the picture left by the first pass could satisfy the second.
        clearToBlue();
        ScalingImage image;
        image.setLoadDownscale(2.0f);
        ASSERT_EQ(image.loadImage("w100x60.png", freePixels), OF_IMAGE_LOADED);
        EXPECT_EQ(image.getPixelStore().bAllocated, !freePixels);
        GLuint lost = image.getTextureReference().getTextureData().textureName;
        glDeleteTextures(1, &lost);

        image.reload();
        EXPECT_TRUE(image.isLoaded());
        EXPECT_TRUE(image.getTextureReference().isAllocated());
        EXPECT_FLOAT_EQ(image.getUnscaledWidth(), 50.0f) << "the load downscale stays";
        ScalingImage reference;
        // Keeps its pixels in both passes, so it can supply the expected colour when the image
        // under test has freed its own.
        ASSERT_EQ(reference.loadImage("w100x60.png", false, 2.0f), OF_IMAGE_LOADED);
        image.draw(0, 0);
        EXPECT_TRUE(showsPicture(reference, 0, 0));
    }
}
