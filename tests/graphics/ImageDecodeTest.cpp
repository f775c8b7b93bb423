/*
 * Decodes picture files and in-memory buffers through ofImage and compares the resulting size,
 * depth, type and pixel bytes with known values. Each image has its texture switched off before
 * loading, so the tests look at the CPU-side pixel store and need no GL context. File names
 * resolve against a process-wide data root, which the fixture class points at the image fixtures
 * and replaces afterwards; the folder test sets a root of its own. Refused input is judged by the
 * load result and, in several tests, by what the loader printed, so the capture is created before
 * the load.
 */
#include "graphics/ofImage.h"
#include "support/BuildPaths.h"
#include "support/PvrFile.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "utils/ofUtils.h"

#include <FreeImage.h>
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Rgba = std::array<int, 4>;

std::string fixturePath(const std::string& name)
{
    return BuildPaths::fixturesDir() + "/images/" + name;
}

// A fixture that cannot be opened comes back as an empty string rather than as a failure here.
std::string readFixture(const std::string& name)
{
    std::ifstream in(fixturePath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pixel at (x, y) of an image's store, as up to four components.
Rgba pixelAt(ofImage& image, int x, int y)
{
    const ImagePixels& store = image.getPixelStore();
    // Rows are taken as tightly packed, top row first: in a 32-pixel-wide, 4-byte store, (29, 2)
    // starts at byte (2 * 32 + 29) * 4 = 372. The coordinates are not checked against the store.
    const unsigned char* p = store.pixels + (static_cast<size_t>(y) * store.width + x) * store.bytesPerPixel;
    // Components the store lacks keep these values: a 3-byte pixel reads as opaque, and a grey
    // byte of 255 reads as {255, 0, 0, 255}. The loop below relies on at most four bytes per
    // pixel.
    Rgba rgba{0, 0, 0, 255};
    for (int i = 0; i < store.bytesPerPixel; ++i)
        rgba[i] = p[i];
    return rgba;
}

::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance)
{
    // The tolerance is inclusive, and the first component outside it ends the comparison.
    for (int i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", "
                                                 << actual[3] << ")";
    return ::testing::AssertionSuccess();
}

// The data root outlives a test, so it is replaced in TearDown to keep the fixture folder from
// leaking into tests that run later.
class ImageDecode : public ::testing::Test {
protected:
    void SetUp() override { ofSetDataPathRoot(BuildPaths::fixturesDir() + "/images/"); }
    void TearDown() override { ofSetDataPathRoot(""); }
};

} // namespace

TEST_F(ImageDecode, FormatsAndDepths)
{
    struct Probe {
        int x, y;
        Rgba rgba;
    };
    struct Case {
        const char* name;
        int bits;
        int glType;
        int imageType;
        int width, height;
        // Zero demands exact values; the JPEG gets 10 because its compression is lossy.
        int tolerance;
        std::vector<Probe> probes;
    };
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // Names without an extension leave it to the loader to find the file. In "my.folder/star" the
    // dot belongs to the folder and must not be taken for the start of an extension.
    const Case cases[] = {
        {"icons/star", 32, GL_RGBA, OF_IMAGE_COLOR_ALPHA, 32, 32, 0,
         {{2, 2, red}, {29, 2, green}, {2, 29, blue}, {29, 29, {0, 0, 0, 0}}}},
        {"my.folder/star", 32, GL_RGBA, OF_IMAGE_COLOR_ALPHA, 32, 32, 0, {{2, 2, red}}},
        {"a/b.jpg", 24, GL_RGB, OF_IMAGE_COLOR, 64, 48, 10,
         {{8, 8, {200, 30, 30, 255}}, {50, 8, {30, 180, 30, 255}}, {8, 40, {30, 30, 200, 255}}, {50, 40, {255, 255, 255, 255}}}},
        {"grey.png", 8, GL_LUMINANCE, OF_IMAGE_GRAYSCALE, 64, 8, 0, {{0, 0, {0, 0, 0, 255}}, {63, 7, {255, 0, 0, 255}}}},
        {"palette.png", 24, GL_RGB, OF_IMAGE_COLOR, 32, 8, 0, {{2, 2, red}, {10, 2, green}, {18, 2, blue}, {26, 2, {255, 255, 0, 255}}}},
        {"alpha.webp", 32, GL_RGBA, OF_IMAGE_COLOR_ALPHA, 32, 32, 0, {{24, 4, red}, {24, 28, green}, {4, 4, {0, 0, 0, 0}}}},
        {"picture.jp2", 24, GL_RGB, OF_IMAGE_COLOR, 32, 32, 0, {{2, 2, red}, {29, 2, green}, {2, 29, blue}}},
        {"picture.j2k", 24, GL_RGB, OF_IMAGE_COLOR, 32, 32, 0, {{2, 2, red}, {29, 29, {0, 0, 0, 255}}}},
    };
    for (const Case& c : cases) {
        ofImage image;
        image.setUseTexture(false);
        // The pixel probes below index into the store, so a failed load has to end the test here.
        ASSERT_EQ(image.loadImage(c.name), OF_IMAGE_LOADED) << c.name;
        EXPECT_EQ(image.getBitsPerPixel(), c.bits) << c.name;
        EXPECT_EQ(image.getPixelStore().glDataType, c.glType) << c.name;
        EXPECT_EQ(image.getImageType(), c.imageType) << c.name;
        EXPECT_EQ(image.getWidth(), c.width) << c.name;
        EXPECT_EQ(image.getHeight(), c.height) << c.name;
        for (const Probe& probe : c.probes) {
            Rgba actual = pixelAt(image, probe.x, probe.y);
            Rgba expected = probe.rgba;
            // A grey store fills just the first component, so green and blue are levelled on both
            // sides and the grey value and alpha decide.
            if (c.bits == 8)
                actual[1] = actual[2] = expected[1] = expected[2] = 0;
            if (c.bits == 32 && expected[3] == 0)
                actual[0] = actual[1] = actual[2] = 0; // colour under full transparency is free
            EXPECT_TRUE(near(actual, expected, c.tolerance)) << c.name << " at " << probe.x << ", " << probe.y;
        }
    }
}

TEST_F(ImageDecode, OtherFormatsAndMissingFilesAreNotLoaded)
{
    for (const char* name : {"other/picture.bmp", "other/picture.gif", "other/picture.tiff", "other/silence.wav",
                             "missing.png", "missing"}) {
        // A fresh capture for each name, so that a message printed for one file cannot satisfy the
        // check for the next.
        StdoutCapture capture;
        ofImage image;
        image.setUseTexture(false);
        EXPECT_EQ(image.loadImage(name), OF_IMAGE_NOT_LOADED) << name;
        EXPECT_EQ(image.getWidth(), 0) << name;
        EXPECT_EQ(image.getHeight(), 0) << name;
        EXPECT_EQ(image.getBitsPerPixel(), 0) << name;
        EXPECT_EQ(image.getPixels(), nullptr) << name;
        EXPECT_FALSE(capture.finish().empty()) << name; // a line says why
    }
}

// The data root changes after the two assertions that can end the test early; the checks in the
// loop do not stop it, so the reset at the end is reached.
TEST(ImageDecodeFromFolder, WhatIsNoRegularFileIsNotOpened)
{
    // A FIFO would hold the loader until a writer came, a device never ends.
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.png").c_str()), 0);
    ofSetDataPathRoot(dir.path() + "/");
    for (const char* name : {"fifo.png", "zero.png"}) {
        StdoutCapture capture;
        ofImage image;
        image.setUseTexture(false);
        EXPECT_EQ(image.loadImage(name), OF_IMAGE_NOT_LOADED) << name;
        EXPECT_NE(capture.finish().find("is not a regular file"), std::string::npos) << name;
    }
    ofSetDataPathRoot("");
}

TEST_F(ImageDecode, MemoryBuffers)
{
    ofImage star;
    star.setUseTexture(false);
    ASSERT_EQ(star.loadImage("in memory", readFixture("icons/star.png"), false), OF_IMAGE_LOADED);
    // The name given with a buffer is just a label: no file of that name has to exist.
    EXPECT_EQ(star.getFileName(), "in memory");
    EXPECT_EQ(pixelAt(star, 29, 2), (Rgba{0, 255, 0, 255}));

    // PVR data given as a buffer is decoded as a texture file, never as pixels.
    ofImage pvr;
    pvr.setUseTexture(false);
    ASSERT_EQ(pvr.loadImage("grey.pvr", PvrFile::uniform(8, 8, 0xFFFFFFFF).bytes(), false), OF_IMAGE_LOADED);
    EXPECT_EQ(pvr.getWidth(), 8);
    EXPECT_EQ(pvr.getBitsPerPixel(), 32);
    // The last pixel of the 8 × 8 texture is probed, which shows that decoding reached the far
    // corner.
    EXPECT_EQ(pixelAt(pvr, 7, 7), (Rgba{255, 255, 255, 255}));

    // A format that is not accepted, a buffer with no bytes, and the four-byte tag that opens a
    // WebP container with nothing after it.
    for (const std::string& bytes : {readFixture("other/picture.bmp"), std::string(), std::string("RIFF")}) {
        StdoutCapture capture;
        ofImage other;
        other.setUseTexture(false);
        EXPECT_EQ(other.loadImage("other", bytes, false), OF_IMAGE_NOT_LOADED);
        EXPECT_EQ(other.getWidth(), 0);
    }
}

// Each variant departs from a good file in its own way, so that one check in the loader cannot
// stand in for another. The message must carry the name passed with the buffer, the one thing that
// identifies such data in a log.
TEST_F(ImageDecode, PvrTexturesMustBeFourBitPvrtc)
{
    PvrFile twoBit = PvrFile::uniform(16, 16, 0);
    twoBit.format = 24;
    twoBit.bitsPerPixel = 2;
    // 16 * 16 pixels at 2 bits are 512 bits, or 64 bytes, so a payload of the wrong length cannot
    // be the reason for the refusal.
    twoBit.payload.resize(64); // what its header promises
    PvrFile lyingDepth = PvrFile::uniform(8, 8, 0);
    // Here the format stays as it was and just the stated depth changes, so the two header fields
    // contradict each other.
    lyingDepth.bitsPerPixel = 2;
    PvrFile twoBitSameSize = PvrFile::uniform(8, 8, 0); // 2-bit 8 × 8 also has 2 × 2 blocks
    twoBitSameSize.format = 24;
    PvrFile noData = PvrFile::uniform(8, 8, 0);
    // The payload is still there, but the header claims none of it.
    noData.dataLength = 0;
    for (const PvrFile* file : {&twoBit, &lyingDepth, &twoBitSameSize, &noData}) {
        StdoutCapture capture;
        ofImage image;
        image.setUseTexture(false);
        EXPECT_EQ(image.loadImage("texture.pvr", file->bytes(), false), OF_IMAGE_NOT_LOADED);
        EXPECT_EQ(image.getPixels(), nullptr);
        const std::string log = capture.finish();
        EXPECT_NE(log.find("texture.pvr"), std::string::npos) << log;
    }
}

TEST_F(ImageDecode, PicturesAboveTheSizeLimitAreNotLoaded)
{
    // A PNG 9000 pixels wide, made in memory.
    FIBITMAP* wide = FreeImage_Allocate(9000, 1, 8);
    FIMEMORY* memory = FreeImage_OpenMemory();
    ASSERT_TRUE(FreeImage_SaveToMemory(FIF_PNG, wide, memory, 0));
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    // FreeImage lends a pointer into the stream's own buffer, so the bytes are copied out before
    // the stream is closed.
    const std::string png(reinterpret_cast<const char*>(data), size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(wide);

    StdoutCapture capture;
    ofImage image;
    image.setUseTexture(false);
    EXPECT_EQ(image.loadImage("wide.png", png, false), OF_IMAGE_NOT_LOADED);
    EXPECT_NE(capture.finish().find("too large"), std::string::npos);
}

TEST_F(ImageDecode, ClearFreesEverything)
{
    ofImage image;
    image.setUseTexture(false);
    ASSERT_EQ(image.loadImage("icons/star"), OF_IMAGE_LOADED);
    ASSERT_NE(image.getPixels(), nullptr);
    image.clear();
    EXPECT_EQ(image.getPixels(), nullptr);
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getImageType(), OF_IMAGE_UNDEFINED);
    // The store goes back to a defined GL format instead of keeping that of the last picture.
    EXPECT_EQ(image.getPixelStore().glDataType, GL_RGBA);
    EXPECT_FALSE(image.isLoaded());

    // Freed after upload when asked, even without a texture.
    ofImage freed;
    freed.setUseTexture(false);
    ASSERT_EQ(freed.loadImage("icons/star", true), OF_IMAGE_LOADED);
    EXPECT_EQ(freed.getPixels(), nullptr);
    // Freeing the pixels leaves the dimensions in place, unlike clear(), which sets the width to
    // 0.
    EXPECT_EQ(freed.getWidth(), 32);
}
