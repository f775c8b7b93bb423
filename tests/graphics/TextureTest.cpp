/*
 * Follows a picture from its file through pixels in memory to a GL texture and onto the screen,
 * and checks the records kept about it on the way. An image can hold pixels without a texture or a
 * texture without pixels, and many tests put it in one of those states and ask how it recovers. GL
 * calls are counted and drawn pixels read back, so both the work done and the result are seen.
 * Textures need a context current on the calling thread, which the tests with a loader thread turn
 * on.
 */
#include "HeadlessFrame.h"
#include "graphics/ofImage.h"
#include "support/BuildPaths.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <GLES/gl.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

class Textures : public HeadlessFrame {};

} // namespace

TEST_F(Textures, PowerOfTwoSizes)
{
    ofImage image;
    ASSERT_EQ(image.loadImage("w100x60.png"), OF_IMAGE_LOADED);
    ofTexture& texture = image.getTextureReference();
    const TextureData& data = texture.getTextureData();
    EXPECT_TRUE(data.bAllocated);
    // Each side grows to the next power of two, 100 to 128 and 60 to 64. The picture fills just
    // part of that, so its far edge lies at 100 / 128 = 0.78125 and 60 / 64 = 0.9375.
    EXPECT_EQ(data.tex_w, 128.0f);
    EXPECT_EQ(data.tex_h, 64.0f);
    EXPECT_FLOAT_EQ(data.tex_t, 0.78125f);
    EXPECT_FLOAT_EQ(data.tex_u, 0.9375f);
    EXPECT_EQ(data.width, 100.0f);
    EXPECT_EQ(data.glType, GL_RGB);
    EXPECT_EQ(data.textureTarget, GL_TEXTURE_2D);
    EXPECT_NE(data.textureName, 0u);
    float x = 50.0f, y = 30.0f;
    // Converts the point in place, dividing by the texture size and not the picture size: 50 / 128
    // and 30 / 64.
    texture.getCoordFromPoint(x, y);
    EXPECT_FLOAT_EQ(x, 0.390625f);
    EXPECT_FLOAT_EQ(y, 0.46875f);

    ofTexture unallocated;
    x = 50.0f;
    y = 30.0f;
    // There is no size to divide by, so the point comes back unchanged.
    unallocated.getCoordFromPoint(x, y);
    EXPECT_EQ(x, 50.0f);
    StdoutCapture capture;
    unallocated.getTextureData();
    EXPECT_NE(capture.finish().find("getTextureData() - texture has not been allocated"), std::string::npos);

    ofSetUsePowerOfTwoTextures(false);
    ofImage exact;
    ASSERT_EQ(exact.loadImage("w100x60.png"), OF_IMAGE_LOADED);
    // With the rounding switched off the texture is as large as the picture, so the picture's edge
    // is the texture's edge, at 1.
    EXPECT_EQ(exact.getTextureReference().getTextureData().tex_w, 100.0f);
    EXPECT_EQ(exact.getTextureReference().getTextureData().tex_t, 1.0f);
}

TEST_F(Textures, Downscale)
{
    struct Case {
        const char* name;
        float factor;
        int width, height;
    };
    // Sizes are rounded to the nearest whole pixel and halves go up: 101 / 2 = 50.5 gives 51, and
    // 100 / 1.5 = 66.67 gives 67.
    const Case cases[] = {{"w101x100.png", 2.0f, 51, 50}, {"w100x100.png", 1.5f, 67, 67},
                          {"w100x100.png", 1.0f, 100, 100}, {"grey.png", 2.0f, 32, 4},
                          {"icons/star", 4.0f, 8, 8}};
    for (const Case& c : cases) {
        ofImage image;
        ASSERT_EQ(image.loadImage(c.name, false, c.factor), OF_IMAGE_LOADED) << c.name;
        EXPECT_EQ(image.getWidth(), c.width) << c.name << " / " << c.factor;
        EXPECT_EQ(image.getHeight(), c.height) << c.name << " / " << c.factor;
        EXPECT_EQ(image.getTextureReference().getWidth(), c.width) << c.name;
    }
    // The shrunk star keeps its byte order: red stays in the top-left quarter.
    ofImage star;
    ASSERT_EQ(star.loadImage("icons/star", false, 4.0f), OF_IMAGE_LOADED);
    const unsigned char* p = star.getPixels();
    // The bounds are loose because shrinking may mix neighbouring pixels; swapped red and blue
    // would still break both.
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[2], 50);
}

TEST_F(Textures, SecondLoadOnlyRebuildsTheTexture)
{
    TempDir dir;
    std::filesystem::copy_file(BuildPaths::fixturesDir() + "/images/icons/star.png", dir.file("star.png"));
    ofSetDataPathRoot(dir.path() + "/");
    ofImage image;
    ASSERT_EQ(image.loadImage("star"), OF_IMAGE_LOADED);
    const unsigned firstName = image.getTextureReference().getTextureData().textureName;
    // With the file gone, the second load can succeed only from the pixels the image still holds.
    std::filesystem::remove(dir.file("star.png"));

    GlCalls::get().reset();
    EXPECT_EQ(image.loadImage("star"), OF_IMAGE_LOADED);
    EXPECT_EQ(GlCalls::get().texImages, 1);
    EXPECT_TRUE(image.getTextureReference().isValid());
    // The old texture must be deleted, unless GL handed the same name out again for the new one.
    EXPECT_FALSE(glIsTexture(firstName) && firstName != image.getTextureReference().getTextureData().textureName);
    image.draw(0, 0);
    EXPECT_TRUE(near(pixel(2, 2), Rgba{255, 0, 0, 255}, 2));
}

TEST_F(Textures, LoadOnAThreadWithoutContext)
{
    ofImage image;
    int result = -1;
    // A context is current on one thread at a time and this thread has none. The picture is
    // decoded but can't be uploaded, which gets a result of its own, and a later load on the main
    // thread supplies the texture.
    std::thread loader([&] { result = image.loadImage("icons/star"); });
    loader.join();
    EXPECT_EQ(result, OF_IMAGE_NO_TEXTURE);
    EXPECT_NE(image.getPixels(), nullptr);
    EXPECT_FALSE(image.getTextureReference().isAllocated());

    EXPECT_EQ(image.loadImage("icons/star"), OF_IMAGE_LOADED);
    EXPECT_TRUE(image.getTextureReference().isValid());
    image.draw(0, 0);
    EXPECT_TRUE(near(pixel(25, 5), Rgba{0, 255, 0, 255}, 2));
}

TEST_F(Textures, LostTextureIsReloadedByDraw)
{
    ofImage image;
    ASSERT_EQ(image.loadImage("icons/star", true), OF_IMAGE_LOADED);
    EXPECT_EQ(image.getPixels(), nullptr); // freed after upload
    GLuint name = image.getTextureReference().getTextureData().textureName;
    // Deletes the texture behind the image's back, as a lost context would. The pixels were freed
    // too, so recovery has to go back to the file.
    glDeleteTextures(1, &name);

    GlCalls::get().reset();
    image.draw(0, 0);
    // The draw that finds the loss only reloads: nothing is drawn and the background stays, and
    // the picture returns with the next draw.
    EXPECT_TRUE(GlCalls::get().draws.empty());
    EXPECT_TRUE(near(pixel(2, 2), Rgba{0, 0, 255, 255}, 0));
    EXPECT_TRUE(image.getTextureReference().isValid());

    image.draw(0, 0);
    EXPECT_EQ(GlCalls::get().draws.size(), 1u);
    EXPECT_TRUE(near(pixel(2, 2), Rgba{255, 0, 0, 255}, 2));
}

TEST_F(Textures, OutOfMemory)
{
    ofTexture texture;
    GlCalls::get().injectOutOfMemory = 1;
    EXPECT_EQ(texture.allocate(64, 64, GL_RGBA), OF_TEXTURE_OUT_OF_MEMORY);
    EXPECT_FALSE(texture.isAllocated());
    // A failed allocation must not keep the name it had generated, or the texture would pass for a
    // usable one.
    EXPECT_EQ(texture.getTextureData().textureName, 0u);

    ofImage image;
    GlCalls::get().injectOutOfMemory = 1;
    EXPECT_EQ(image.loadImage("icons/star"), OF_IMAGE_OUT_OF_MEMORY);
    EXPECT_FALSE(image.getTextureReference().isAllocated());
    // Nothing left pending: the next allocation works.
    EXPECT_EQ(texture.allocate(64, 64, GL_RGBA), OF_TEXTURE_OK);
    EXPECT_TRUE(texture.isAllocated());
}

TEST_F(Textures, UploadBookkeeping)
{
    ofTexture texture;
    ASSERT_EQ(texture.allocate(20, 10, GL_RGBA), OF_TEXTURE_OK);
    // A reference, so the checks below see each later change to the texture without fetching it
    // again.
    const TextureData& data = texture.getTextureData();
    EXPECT_EQ(data.tex_w, 32.0f);
    EXPECT_EQ(data.glType, GL_LUMINANCE);
    EXPECT_EQ(data.tex_t, 1.0f);

    // Sized for the larger, rejected upload, 40 * 20 * 4 bytes, so it also covers the smaller one.
    std::vector<unsigned char> pixels(40 * 20 * 4, 0xFF);
    StdoutCapture capture;
    texture.loadData(pixels.data(), 40, 20, GL_RGBA);
    EXPECT_NE(capture.finish().find("image data too big for allocated texture. not uploading..."), std::string::npos);
    // A refused upload leaves the records as they were; the limit is the allocated 32x16, which
    // 40x20 exceeds.
    EXPECT_EQ(data.width, 20.0f);

    texture.loadData(pixels.data(), 16, 8, GL_RGBA);
    EXPECT_EQ(data.width, 16.0f);
    EXPECT_EQ(data.glType, GL_RGBA);
    // The texture keeps its 32x16 and only the used part shrinks: 16 / 32 and 8 / 16 are both 0.5.
    EXPECT_FLOAT_EQ(data.tex_t, 0.5f);
    EXPECT_FLOAT_EQ(data.tex_u, 0.5f);

    texture.clear();
    EXPECT_FALSE(texture.isAllocated());
    EXPECT_FALSE(texture.isValid());
}

TEST_F(Textures, WarningForAnImageWithoutTexture)
{
    ofImage image;
    StdoutCapture capture;
    image.getTextureReference();
    EXPECT_NE(capture.finish().find("ofImage - getTextureReference - texture is not allocated"), std::string::npos);
}

// The image loader thread loads with its own context in the main context's
// share group; the main context then draws the texture. Run in a child of this
// program (see below): the driver keeps per-thread state to the end, which the
// child's leak checker is told to ignore.
TEST_F(Textures, DISABLED_LoadOnTheLoaderThreadsContext)
{
    HostWindow::SharedContext shared = gl->window().createSharedContext();
    ASSERT_TRUE(shared) << SDL_GetError();
    ofImage image;
    int result = -1;
    std::thread loader([&] {
        // On failure the result stays at -1, which the check after the join reports on the main
        // thread.
        if (!HostWindow::makeSharedCurrent(shared))
            return;
        result = image.loadImage("icons/star", true);
        // The upload has to be complete before the main context, which shares the texture, draws
        // with it.
        glFinish();
        // The context must not be current on this thread any more when the main thread destroys
        // it.
        HostWindow::releaseCurrent();
    });
    loader.join();
    ASSERT_EQ(result, OF_IMAGE_LOADED);
    EXPECT_EQ(image.getPixels(), nullptr);
    EXPECT_TRUE(image.getTextureReference().isValid());
    image.draw(0, 0);
    EXPECT_TRUE(near(pixel(25, 5), Rgba{0, 255, 0, 255}, 2));
    gl->window().destroySharedContext(shared);
}

TEST(TexturesInAChild, LoadOnTheLoaderThreadsContext)
{
    std::string output;
    // intercept_tls_get_addr=0: the toolchain's sanitizer runtime misreads dynamic TLS blocks; remove when it no longer does.
    const int code = runCommand("ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0 SDL_VIDEODRIVER=offscreen /proc/" +
                                    std::to_string(getpid()) +
                                    "/exe --gtest_also_run_disabled_tests "
                                    "--gtest_filter=Textures.DISABLED_LoadOnTheLoaderThreadsContext",
                                output);
    EXPECT_EQ(code, 0) << output;
    // An exit code of 0 isn't enough: a filter that matches no test also succeeds, so the count of
    // passed tests is checked too.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
