/*
 * Runs the shell on SDL's offscreen video driver and checks the renderer fallback, the memory held
 * across many unpresented frames, and the orientation and screen size worked out from the bundle's
 * plist and the device. The rendering tests open a host window first and then create the view on
 * it, since the GL calls need the context this brings. The orientation test works through
 * process-wide state (main bundle, current device, cached orientation), so it clears the caches
 * after each change of input and resets that state at the end.
 */
#include "EAGLView.h"
#include "EAGLViewController.h"
#include "ofAppiPhoneWindow.h"
#include "ofxiPhoneAppDelegate.h"
#include "platform/StderrCapture.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostWindow.h"
#include "support/StdoutCapture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The sanitizer's runtime has it; this compiler ships no header declaring it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

TEST(Shell, RenderersFallBackToOpenGLES1)
{
    // The last argument 0 keeps a value already set, so the environment can still choose another
    // driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    HostWindow window;
    std::string error;
    ASSERT_TRUE(HostWindow::initVideo(error)) << error;
    ASSERT_TRUE(window.open(64, 48, false, error)) << error;
    // Spans only the creation of the view, so the log holds what the choice of renderer wrote.
    StderrCapture capture;
    std::unique_ptr<EAGLView> view = EAGLView::create(window, "/nonexistent-bundle", 1.0f);
    std::string log = capture.finish();
    ASSERT_NE(view, nullptr);
    size_t es2 = log.find("Creating OpenGL ES2 Renderer");
    size_t failed = log.find("OpenGL ES2 failed");
    size_t es1 = log.find("Creating OpenGL ES1 Renderer");
    // The positions in the log prove the order: ES2 is tried, reports its failure, and only then
    // is ES1 created.
    EXPECT_NE(es2, std::string::npos) << log;
    EXPECT_LT(es2, failed) << log;
    EXPECT_LT(failed, es1) << log;
    // Null when no context is current, so it is checked before a string is built from it.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // rfind from position 0 is a prefix test; whatever the driver adds after "1.1" is accepted.
    EXPECT_EQ(std::string(version).rfind("OpenGL ES-CM 1.1", 0), 0u) << version;
    view->layoutSubviews(64, 48);
    EXPECT_EQ(view->renderer().getBackingWidth(), 64);
    EXPECT_EQ(view->renderer().getBackingHeight(), 48);
}

namespace {

// Bytes the process holds allocated now (freed blocks the sanitizer keeps in
// quarantine not counted).
size_t shellHeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    // uordblks counts the bytes in use inside malloc's arenas. Large blocks are mapped separately
    // and appear only in hblkhd, so both are needed.
    return info.uordblks + info.hblkhd;
#endif
}

// Many small textured quads, the kind of frame the widgets draw.
void shellDrawBusyFrame(int width, int height, unsigned texture, bool fullSize)
{
    // The small viewport squeezes the same 200 draw calls into one pixel: the commands stay as
    // many while hardly anything is filled.
    glViewport(0, 0, fullSize ? width : 1, fullSize ? height : 1);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is the height and top is 0, so y grows downwards from the upper left corner.
    glOrthof(0, static_cast<GLfloat>(width), static_cast<GLfloat>(height), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLfloat coords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Sixteen quads of 4 units fill a row of 64. Quad 17 lands at (4, 4); the last, 199, at (28,
    // 48), so all stay inside a 64 by 64 frame. Each is its own draw call, to give the driver many
    // commands to hold.
    for (int quad = 0; quad < 200; ++quad) {
        const GLfloat x = static_cast<GLfloat>((quad % 16) * 4);
        const GLfloat y = static_cast<GLfloat>((quad / 16) * 4);
        const GLfloat corners[8] = {x, y, x + 4, y, x + 4, y + 4, x, y + 4};
        // The array is read during glDrawArrays, so it may live on the stack of this one pass.
        glVertexPointer(2, GL_FLOAT, 0, corners);
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

// Headless, nobody presents the frames: each one must still end finished, or
// the driver keeps every frame's commands and the memory they hold (a run's
// memory grew by gigabytes). Frames drawn in full and frames drawn into one
// pixel alike.
TEST(Shell, HeadlessFramesAreFinishedNotKept)
{
#if defined(__SANITIZE_ADDRESS__)
    // The driver keeps a few bytes of what drawing allocates past the
    // context's end; the leak checker is not told about them.
    __lsan::ScopedDisabler driverAllocations;
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    HostWindow window;
    std::string error;
    ASSERT_TRUE(HostWindow::initVideo(error)) << error;
    ASSERT_TRUE(window.open(64, 64, false, error)) << error;
    StderrCapture capture;
    std::unique_ptr<EAGLView> view = EAGLView::create(window, "/nonexistent-bundle", 1.0f);
    // The text is not needed; this only ends the capture before the frames start.
    capture.finish();
    ASSERT_NE(view, nullptr);
    view->layoutSubviews(64, 64);

    GLuint texture = 0;
    const std::vector<unsigned char> grey(8 * 8 * 4, 200);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter wants mipmaps. With level 0 alone the texture would be
    // incomplete and the quads would be drawn untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey.data());

    // Kept, 150 such frames hold about 12 MB; finished, nothing grows once the
    // driver has made its programs in the first frames.
    const size_t bound = 4u << 20;
    // Both ways of ending a frame are measured, each against its own starting value. The bound of
    // 4 MiB lies well below the 12 MB of kept frames and leaves room for small changes in the
    // heap.
    for (bool fullSize : {true, false}) {
        size_t before = 0;
        for (int frame = 0; frame < 170; ++frame) {
            // Frames 0 to 19 are the warm-up; the 150 from 20 to 169 are measured.
            if (frame == 20)
                before = shellHeapInUse();
            view->startRender();
            shellDrawBusyFrame(64, 64, texture, fullSize);
            if (fullSize)
                view->finishRender();
            else
                view->finishUnshown();
        }
        const size_t after = shellHeapInUse();
        // Written as a sum because the sizes are unsigned: after - before would wrap round to a
        // huge number if the heap had shrunk.
        EXPECT_LT(after, before + bound) << (fullSize ? "full frames" : "one-pixel frames") << " grew from "
                                         << before << " to " << after << " bytes";
    }
    // Done while the view, and with it the context, still exists.
    glDeleteTextures(1, &texture);
}

TEST(Shell, OneWindowOrientationAndScreenSize)
{
    ofAppiPhoneWindow first;
    StdoutCapture capture;
    // Made while the first is alive: it must print the message and must not take the first one's
    // place as the current window.
    ofAppiPhoneWindow second;
    EXPECT_NE(capture.finish().find("Instanciating ofAppiPhoneWindow more than once! how come?"), std::string::npos);
    EXPECT_EQ(ofxiPhoneGetOFWindow(), &first);

    // The mask has one bit for each interface orientation: 24 is bits 3 and 4, the two landscapes,
    // and 2 is bit 1, portrait. The same UNIVERSAL plist gives landscape on the tablet and
    // portrait on the phone, and the portrait-only key turns the tablet's 1024 by 768 into 768 by
    // 1024.
    struct Case { const char* plist; bool tablet; int orientation; unsigned mask; float w; float h; };
    const Case cases[] = {
        {"<dict><key>VTPlatform</key><string>UNIVERSAL</string></dict>", true, 1, 24u, 1024, 768},
        {"<dict><key>VTPlatform</key><string>UNIVERSAL</string></dict>", false, 0, 2u, 640, 1136},
        {"<dict><key>VTUniversalOnlyPortrait</key><true/></dict>", true, 0, 2u, 768, 1024},
    };
    for (const Case& c : cases) {
        BundleInfo::setMain(std::make_shared<BundleInfo>(BundleInfo::fromText(
            std::string("<?xml version=\"1.0\"?><plist version=\"1.0\">") + c.plist + "</plist>")));
        DeviceProfile::setCurrent(c.tablet ? DeviceProfile::tablet() : DeviceProfile::phone());
        // Must follow the new bundle and device and precede the controller; otherwise the answers
        // of the previous case could still be in the caches.
        ofxiPhoneAppDelegate::resetOrientation();
        first.resetCaches();
        EAGLViewController controller;
        EXPECT_EQ(ofxiPhoneAppDelegate::orientation(), c.orientation) << c.plist;
        EXPECT_EQ(controller.supportedInterfaceOrientations(), c.mask);
        // Interface orientation 1 is portrait and 3 a landscape, so exactly one of these two
        // questions is answered with yes in each case.
        EXPECT_EQ(controller.shouldAutorotateToInterfaceOrientation(1), c.orientation == 0);
        EXPECT_EQ(controller.shouldAutorotateToInterfaceOrientation(3), c.orientation == 1);
        EXPECT_FLOAT_EQ(first.getScreenSize().x, c.w);
        EXPECT_FLOAT_EQ(first.getScreenSize().y, c.h);
    }
    // A phone profile with only the model changed, which shows that the model name alone can bring
    // the scale down to 1.
    DeviceProfile ipod = DeviceProfile::phone();
    ipod.model = "iPod4,1";
    DeviceProfile::setCurrent(ipod);
    first.resetCaches();
    EXPECT_FLOAT_EQ(first.getRetinaScale(), 1.0f);
    BundleInfo::setMain(nullptr);
    DeviceProfile::setCurrent(DeviceProfile::tablet());
    ofxiPhoneAppDelegate::resetOrientation();
}

