#include "graphics/ofGraphics.h"
#include "support/GLTestContext.h"
#include "support/XvfbServer.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <thread>

// A texture uploaded on a loader thread through the shared context is drawn on
// the main context. It is disabled here and runs in a child of this program
// under each video driver (the driver keeps per-thread state to the end, which
// the leak checker of the child is told to ignore).
TEST(SharedContext, DISABLED_TextureFromAnotherThreadDraws)
{
    GLTestContext gl(32, 32);
    ASSERT_TRUE(gl.ok()) << gl.error();
    HostWindow::SharedContext shared = gl.window().createSharedContext();
    ASSERT_TRUE(shared) << SDL_GetError();
    ASSERT_EQ(SDL_GL_GetCurrentContext(), gl.window().mainContext());

    GLuint texture = 0;
    bool uploaded = false;
    std::thread loader([&] {
        if (!HostWindow::makeSharedCurrent(shared))
            return;
        const unsigned char red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
        glFinish();
        uploaded = glGetError() == GL_NO_ERROR;
        HostWindow::releaseCurrent();
    });
    loader.join();
    ASSERT_TRUE(uploaded);

    gl.beginFrame();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLfloat corners[8] = {0, 0, 32, 0, 32, 32, 0, 32};
    const GLfloat coords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    glColor4f(1, 1, 1, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    unsigned char px[4];
    gl.pixel(16, 16, px);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    glDeleteTextures(1, &texture);
    gl.window().destroySharedContext(shared);
}

namespace {

void sharedContextInChild(const std::string& environment)
{
    std::string output;
    // intercept_tls_get_addr=0: the toolchain's sanitizer runtime misreads dynamic TLS blocks; remove when it no longer does.
    int code = runCommand("ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0 " + environment + " /proc/" +
                              std::to_string(getpid()) + "/exe --gtest_also_run_disabled_tests --gtest_filter=SharedContext.DISABLED_TextureFromAnotherThreadDraws",
                          output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

} // namespace

TEST(SharedContext, UnderOffscreen)
{
    sharedContextInChild("SDL_VIDEODRIVER=offscreen");
}

TEST(SharedContext, UnderX11)
{
    XvfbServer xvfb;
    if (!xvfb.ok())
        GTEST_SKIP() << "Xvfb is not available";
    sharedContextInChild("SDL_VIDEODRIVER=x11 DISPLAY=" + xvfb.display());
}
