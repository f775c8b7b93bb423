/*
 * Drives the aspect, resolution and shrink-list steps over a temporary bundle and checks the
 * folders, scale factors and paths they leave. The aspect comes first, because the resolution
 * folders and the shrink lists are looked up under its name. Device and ScreenScaler are shared by
 * the whole process, so they are set before an Application exists and put back at the end.
 */
#include "application/Application.h"
#include "support/NullDevice.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "graphics/ScreenScaler.h"

#include <gtest/gtest.h>

namespace {

class NamedDevice : public NullDevice {
public:
    std::string getDeviceDesc() override { return "my device name"; }
};

} // namespace

// The aspect, resolution and shrink-list steps of start-up over a bundle folder.
TEST(ApplicationScreen, ChoosesFoldersFromTheBundle)
{
    TempDir dir;
    for (const char* folder : {"aspect/4x3/x", "aspect/16x9/x", "aspect/fonts/x", "aspect/0x5/x"})
        dir.write(std::string("bundle/") + folder, "");
    dir.write("bundle/resolution/1136x638/x", "");
    // The file order is kept behind the aspect's own folder, giving 16x9, 32x18, a, b: four
    // entries, with b at index 3.
    dir.write("bundle/resolution/16x9/fallback.xml",
              "<Fallback><Resolution value=\"32x18\" upscale=\"2\"/><Resolution value=\"a\"/>"
              "<Resolution value=\"b\" upscale=\"0.5\"/></Fallback>");
    // The device name holds spaces itself, so the list file is what follows the whole name: "my
    // device name" selects list.txt.
    dir.write("bundle/resolution/16x9/shrink_images_devices.txt", "other other.txt\nmy device name list.txt\n");
    dir.write("bundle/resolution/16x9/list.txt", "images/big.png 0.5\n");
    Device::setInstance(new NamedDevice);
    ScreenScaler& scaler = ScreenScaler::instance();
    scaler.reset();
    // 1136 / 640 is 1.775, next to 1.778 for 16x9 and far from 1.333 for 4x3.
    scaler.setWindowSize(1136, 640);
    {
        Application app;
        app.setDataRoot(dir.file("bundle"));
        app.chooseAspect();
        app.chooseResolution();
        app.loadShrinkLists();
        EXPECT_EQ(app.getAspectFolder(), "16x9");
        EXPECT_EQ(scaler.getDesignWidth(), 16u);
        EXPECT_EQ(scaler.getDesignHeight(), 9u);
        ASSERT_EQ(app.getResolutionFolders().size(), 4u);
        EXPECT_EQ(app.getResolutionFolders()[0].folder, "16x9"); // 1136x638 is off the design aspect
        EXPECT_EQ(app.getResolutionFolders()[1].folder, "32x18");
        EXPECT_FLOAT_EQ(app.getResolutionFolders()[1].upscale, 2.0f);
        EXPECT_EQ(app.getResolutionFolders()[3].folder, "b");
        EXPECT_FLOAT_EQ(scaler.getPixelScale(), 1.0f);
        EXPECT_EQ(app.getResolutionPath("x.png", 1), dir.file("bundle") + "/resolution/32x18/x.png");
        EXPECT_EQ(app.getShrinkFactors().at("images/big.png"), 0.5f);
    }
    {
        // No candidate at all: the level-4 lines, and start-up goes on.
        Application app;
        app.setDataRoot(dir.file("nothing"));
        StdoutCapture capture;
        app.chooseAspect();
        app.chooseResolution();
        std::string log = capture.finish();
        EXPECT_NE(log.find("OF_FATAL_ERROR: Cannot find proper aspect for current resolution; build fail"),
                  std::string::npos);
        EXPECT_EQ(app.getAspectFolder(), "");
    }
    scaler.reset();
    Device::setInstance(nullptr);
}
