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

#include <cstdlib>

TEST(Shell, RenderersFallBackToOpenGLES1)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    HostWindow window;
    std::string error;
    ASSERT_TRUE(HostWindow::initVideo(error)) << error;
    ASSERT_TRUE(window.open(64, 48, false, error)) << error;
    StderrCapture capture;
    std::unique_ptr<EAGLView> view = EAGLView::create(window, "/nonexistent-bundle", 1.0f);
    std::string log = capture.finish();
    ASSERT_NE(view, nullptr);
    size_t es2 = log.find("Creating OpenGL ES2 Renderer");
    size_t failed = log.find("OpenGL ES2 failed");
    size_t es1 = log.find("Creating OpenGL ES1 Renderer");
    EXPECT_NE(es2, std::string::npos) << log;
    EXPECT_LT(es2, failed) << log;
    EXPECT_LT(failed, es1) << log;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).rfind("OpenGL ES-CM 1.1", 0), 0u) << version;
    view->layoutSubviews(64, 48);
    EXPECT_EQ(view->renderer().getBackingWidth(), 64);
    EXPECT_EQ(view->renderer().getBackingHeight(), 48);
}

TEST(Shell, OneWindowOrientationAndScreenSize)
{
    ofAppiPhoneWindow first;
    StdoutCapture capture;
    ofAppiPhoneWindow second;
    EXPECT_NE(capture.finish().find("Instanciating ofAppiPhoneWindow more than once! how come?"), std::string::npos);
    EXPECT_EQ(ofxiPhoneGetOFWindow(), &first);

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
        ofxiPhoneAppDelegate::resetOrientation();
        first.resetCaches();
        EAGLViewController controller;
        EXPECT_EQ(ofxiPhoneAppDelegate::orientation(), c.orientation) << c.plist;
        EXPECT_EQ(controller.supportedInterfaceOrientations(), c.mask);
        EXPECT_EQ(controller.shouldAutorotateToInterfaceOrientation(1), c.orientation == 0);
        EXPECT_EQ(controller.shouldAutorotateToInterfaceOrientation(3), c.orientation == 1);
        EXPECT_FLOAT_EQ(first.getScreenSize().x, c.w);
        EXPECT_FLOAT_EQ(first.getScreenSize().y, c.h);
    }
    DeviceProfile ipod = DeviceProfile::phone();
    ipod.model = "iPod4,1";
    DeviceProfile::setCurrent(ipod);
    first.resetCaches();
    EXPECT_FLOAT_EQ(first.getRetinaScale(), 1.0f);
    BundleInfo::setMain(nullptr);
    DeviceProfile::setCurrent(DeviceProfile::tablet());
    ofxiPhoneAppDelegate::resetOrientation();
}

