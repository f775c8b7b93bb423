#include "platform/host/HostAlert.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "graphics/ofGraphics.h"
#include "platform/host/HostOverlay.h"
#include "support/BuildPaths.h"
#include "support/GlSuite.h"
#include "utils/ofUtils.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using HostAlertDrawTest = GlSuite<1024, 768>;

// The alert dims the game and draws its light box with the texts centred.
TEST_F(HostAlertDrawTest, DimsTheGameAndDrawsItsBox)
{
    ASSERT_TRUE(gl->ok()) << gl->error();
    std::string savedRoot = ofGetDataPathRoot();
    ofSetDataPathRoot(BuildPaths::bundleDir() + "/");
    HostAlert::show("Error", "Cannot connect to the store", "OK");
    {
#if defined(__SANITIZE_ADDRESS__)
        // llvmpipe keeps allocations of its compiled draw code where the leak
        // checker does not look.
        __lsan::ScopedDisabler alertDrawDriverAllocations;
#endif
        gl->beginFrame();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        HostOverlay::instance().draw(1024, 768);
        glFinish();
    }
    unsigned char corner[4], box[4], title[4];
    gl->pixel(5, 5, corner);
    gl->pixel(512 - 130, 384 - 60, box);
    EXPECT_LT(corner[0], 170);  // white under 40 % black
    EXPECT_GT(box[0], 235);
    // Dark title strokes somewhere on the title's line.
    int darkest = 255;
    for (int x = 480; x < 544; ++x) {
        gl->pixel(x, 384 - 70 + 16 + 8, title);
        darkest = std::min<int>(darkest, title[0]);
    }
    EXPECT_LT(darkest, 100);
    HostOverlay::instance().clearItems();
    HostOverlay::instance().releaseTextures();
    ofResetDrawingState();
    ofSetDataPathRoot(savedRoot);
}
