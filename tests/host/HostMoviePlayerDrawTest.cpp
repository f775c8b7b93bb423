#include "platform/host/HostMoviePlayer.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/ofGraphics.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdPanel.h"
#include "platform/host/PngImage.h"
#include "support/GlSuite.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using PictureSequenceDrawTest = GlSuite<1024, 768>;

std::string flatPng(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i)
        pixels.insert(pixels.end(), {r, g, b, 255});
    std::string png;
    EXPECT_TRUE(PngImage::encode(16, 16, 4, pixels, png));
    return png;
}

// The centre pixel after drawing the overlay at the given time.
std::vector<int> centreAt(GLTestContext& gl, uint64_t now)
{
#if defined(__SANITIZE_ADDRESS__)
    // llvmpipe keeps allocations of its compiled draw code where the leak
    // checker does not look.
    __lsan::ScopedDisabler driverAllocations;
#endif
    HostOverlay::instance().updateItems(now);
    gl.beginFrame();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    HostOverlay::instance().draw(1024, 768);
    glFinish();
    unsigned char rgba[4];
    gl.pixel(512, 384, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

// Each frame of a sequence shows its own picture: a picture object loaded
// again is not drawn with the texture of its previous frame, by the movie
// player and by the house video alike.
TEST_F(PictureSequenceDrawTest, EachFrameShowsItsOwnPicture)
{
    ASSERT_TRUE(gl->ok()) << gl->error();
    DeviceProfile::setCurrent(DeviceProfile::tablet());
    TempDir dir;
    dir.write("red.png", flatPng(255, 0, 0));
    dir.write("green.png", flatPng(0, 255, 0));
    const std::string sequence =
        dir.write("clip.seq", "<Sequence fps=\"2\"><Frame file=\"red.png\"/><Frame file=\"green.png\"/></Sequence>");
    const std::vector<int> red{255, 0, 0};
    const std::vector<int> green{0, 255, 0};

    HostOverlay& overlay = HostOverlay::instance();
    overlay.push(std::make_unique<HostMoviePlayer>("clip.seq", 0, nullptr, sequence));
    EXPECT_EQ(centreAt(*gl, 100000), red);
    EXPECT_EQ(centreAt(*gl, 600000), green);
    overlay.clearItems();

    std::vector<std::string> frames;
    int fps = 0;
    ASSERT_TRUE(HostMoviePlayer::readSequence(sequence, frames, fps));
    auto panel = std::make_unique<HouseAdPanel>(HouseAdPanel::Kind::Rewarded, "t", 2, fps, 0);
    panel->setPictures(frames);
    overlay.push(std::move(panel));
    EXPECT_EQ(centreAt(*gl, 100000), red);
    EXPECT_EQ(centreAt(*gl, 600000), green);
    overlay.clearItems();
    overlay.releaseTextures();
    ofResetDrawingState();
}

} // namespace
