#include "platform/host/HostMoviePlayer.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ofGraphics.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdPanel.h"
#include "support/BuildPaths.h"
#include "support/GlSuite.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using MovieDrawTest = GlSuite<1024, 768>;

// A pixel after drawing the overlay at the given time.
std::vector<int> pixelAt(GLTestContext& gl, uint64_t now, int x, int y)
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
    gl.pixel(x, y, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

::testing::AssertionResult near(const std::vector<int>& got, const std::vector<int>& wanted)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(got[i] - wanted[i]) > 8)
            return ::testing::AssertionFailure()
                   << got[0] << "," << got[1] << "," << got[2] << " is not " << wanted[0] << "," << wanted[1] << ","
                   << wanted[2];
    return ::testing::AssertionSuccess();
}

// Each picture of a movie shows its own colour (the texture takes every new
// picture), on the full-screen player, letterboxed, and in the house video's
// picture area alike. The fixed step makes each frame wait for its picture.
TEST_F(MovieDrawTest, EachPictureShowsItsOwnColour)
{
    ASSERT_TRUE(gl->ok()) << gl->error();
    DeviceProfile::setCurrent(DeviceProfile::tablet());
    HostClock::setFixedStep(20);
    const std::string path = BuildPaths::fixturesDir() + "/movies/two_colours.mp4";
    const std::vector<int> red{220, 40, 40};
    const std::vector<int> green{40, 200, 60};
    const std::vector<int> black{0, 0, 0};

    HostOverlay& overlay = HostOverlay::instance();
    std::vector<bool> ends;
    overlay.push(std::make_unique<HostMoviePlayer>("two_colours.mp4", path, 0,
                                                   [&ends](bool closed) { ends.push_back(closed); }));
    EXPECT_TRUE(near(pixelAt(*gl, 100000, 512, 384), red));
    // A 16:9 movie on a 4:3 window: black bars above and below (96 pixels
    // each); the picture's own colour up to its edges.
    EXPECT_TRUE(near(pixelAt(*gl, 100000, 512, 40), black));
    EXPECT_TRUE(near(pixelAt(*gl, 100000, 512, 96 + 576 - 2), red));
    EXPECT_TRUE(near(pixelAt(*gl, 100000, 1022, 384), red));
    EXPECT_TRUE(near(pixelAt(*gl, 600000, 512, 384), green));
    EXPECT_TRUE(ends.empty());
    // While it plays it hides the whole window (the game's frame goes into a
    // single pixel); no longer once it has ended.
    EXPECT_TRUE(overlay.coversWindow());
    pixelAt(*gl, 1000000, 0, 0);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(overlay.coversWindow());
    overlay.clearItems();

    auto panel = std::make_unique<HouseAdPanel>(HouseAdPanel::Kind::Rewarded, "t", 10, 10, 0);
    panel->setMovie(path);
    overlay.push(std::move(panel));
    EXPECT_TRUE(near(pixelAt(*gl, 100000, 512, 384), red));
    EXPECT_TRUE(near(pixelAt(*gl, 600000, 512, 384), green));
    overlay.clearItems();

    // A house video whose movie cannot be played shows the flat magenta of
    // its frames instead, and still ends completed after them.
    TempDir dir;
    std::vector<bool> completed;
    auto flat = std::make_unique<HouseAdPanel>(HouseAdPanel::Kind::Rewarded, "t", 10, 10, 0);
    flat->setMovie(dir.write("notes.mp4", "not a movie"));
    flat->setEnded([&completed](bool done) { completed.push_back(done); });
    overlay.push(std::move(flat));
    EXPECT_TRUE(near(pixelAt(*gl, 100000, 512, 600), {200, 40, 160}));
    pixelAt(*gl, 1000000, 0, 0);
    EXPECT_EQ(completed, std::vector<bool>{true});
    overlay.clearItems();
    overlay.releaseTextures();
    ofResetDrawingState();
    HostClock::useRealTime();
}

} // namespace
