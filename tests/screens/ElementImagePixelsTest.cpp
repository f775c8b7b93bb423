// Element pictures drawn headless with the sample bundle's pictures and font.
#include "application/Application.h"
#include "support/BuildPaths.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "graphics/ElementImagesManager2.h"
#include "graphics/FontManager.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofImage.h"
#include "graphics/uniMapper.h"
#include "model/Game.h"
#include "platform/host/PngImage.h"
#include "resources/ImageManager.h"
#include "screens/ElementImage.h"
#include "support/GlSuite.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"
#include "graphics/ScreenScaler.h"
#include "utils/ofUtils.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Draws three element pictures into a real GL surface and judges the pixels that come out, not the
// calls that were made. The fixture sets up an Application, a device that loads pictures from disk
// and one font. The test then gives each picture its own state, draws all three in one frame and
// reads the surface back, first against the border files and then against the caption colours.
// Design size, window and surface share one side length, so a layout unit is one pixel, and the
// read-back coordinates depend on that.
constexpr int kSide = 256;
const std::string kResolution = BuildPaths::bundleDir() + "/resolution/1024x768/";

// Loads pictures by path as the platform does.
class PictureDevice : public NullDevice {
public:
    // The flag is inverted on the way: the image is given true when keepPixels is zero.
    int loadImage(const std::string& path, unsigned keepPixels, ofImage* image) override
    {
        return image != nullptr ? image->loadImage(path, keepPixels == 0) : OF_IMAGE_NOT_LOADED;
    }
};

class ElementPixels : public GlSuite<kSide, kSide> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl->ok()) << gl->error();
        Device::setInstance(new PictureDevice);
        Application::setInstance(&application);
        application.setDataRoot(BuildPaths::bundleDir());
        application.setDocumentsRoot(dir.path());
        // The scaler is a singleton, so sizes left by an earlier test are dropped before this one
        // sets its own.
        ScreenScaler::instance().reset();
        ScreenScaler::instance().setDesignSize(kSide, kSide);
        ScreenScaler::instance().setWindowSize(kSide, kSide);
        application.getImageManager()->setResolution(0, ImageResolution{"1024x768", 1.0f});
        application.createConfig();
        application.setFontManager(std::make_unique<FontManager>());
        // Letters and the space only: a new caption with digits or punctuation needs its
        // characters added here.
        charset = new uniMapper("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ");
        ASSERT_NE(application.getFontManager()->loadFont("small", (BuildPaths::bundleDir() + "/fonts/DejaVuSans.ttf"), 12, false,
                                                         charset, 10),
                  nullptr);
        application.getElementImagesManager()->load("elements/elements.xml");
    }
    void TearDown() override
    {
        // The manager holding the font is replaced first, and only then does the fixture give up
        // its own reference to the charset.
        application.setFontManager(std::make_unique<FontManager>());
        charset->release();
        ScreenScaler::instance().reset();
        // The fixture's application is still alive here, so the global pointer is cleared before
        // the object goes.
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // Sums the differences of red, green and blue, from 0 for equal colours to 765; alpha is
    // ignored. Bytes 250, 128, 0 against 0xFFFF8000 give 5 + 0 + 0 = 5.
    static int rgbDistance(const unsigned char* a, uint32_t argb)
    {
        return std::abs(a[0] - static_cast<int>((argb >> 16) & 0xFF)) +
               std::abs(a[1] - static_cast<int>((argb >> 8) & 0xFF)) + std::abs(a[2] - static_cast<int>(argb & 0xFF));
    }

    // Declared before the application, so it is destroyed after it.
    TempDir dir;
    Application application;
    uniMapper* charset = nullptr;
};

// The pixels of a 48 x 48 picture file.
PngImage picture(const std::string& name)
{
    PngImage image;
    image.load(kResolution + name);
    return image;
}

} // namespace

TEST_F(ElementPixels, BordersOfTheStatesAndCaptions)
{
    Config& config = *application.getConfig();
    // The stored time is 3600 ahead of now, so it cannot pass while the test runs.
    config.setString(cfgkey::initgame_params_final, std::to_string(application.getCurrentTime() + 3600));
    Game::ElementInfo ordinary(LogicElementInfo("Fire", "Fire", false, false, "", "", false));
    Game::ElementInfo ghost(LogicElementInfo("Water", "Water", false, false, "", "", false));
    ghost.setGhostTime(application.getCurrentTime() + 3600);
    Game::ElementInfo final(LogicElementInfo("Earth", "Earth", false, false, "", "", false));
    final.setFinal(true);
    ElementImage first(&ordinary);
    ElementImage second(&ghost);
    ElementImage third(&final);
    // The styles are settled before drawing, because the cases below pair Ghost with the orange
    // border file and Final with the gray one.
    ASSERT_EQ(second.getBorderStyle(), ElementBorderStyle::Ghost);
    ASSERT_EQ(third.getBorderStyle(), ElementBorderStyle::Final);
    // The loops below count on 48 x 48 pictures drawn unscaled.
    ASSERT_EQ(first.getFrame(), ofRectangle(0, 0, 48, 48));

    // With 48-pixel pictures the columns are 16-64, 104-152 and 192-240, which leaves gaps of 40
    // and stays inside the 256 surface.
    const float left[3] = {16, 104, 192};
    const float top = 40;
    {
#if defined(__SANITIZE_ADDRESS__)
        // llvmpipe keeps allocations of its compiled draw code.
        __lsan::ScopedDisabler driverAllocations;
#endif
        gl->beginFrame();
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ofEnableAlphaBlending();
        ElementImage* images[3] = {&first, &second, &third};
        for (int i = 0; i < 3; ++i) {
            // Each picture draws at its own origin; without the push and pop the translations
            // would add up.
            ofPushMatrix();
            ofTranslate(left[i], top);
            images[i]->draw();
            ofPopMatrix();
        }
        // All drawing must be complete before pixels are read back.
        glFinish();
    }

    // Where a border picture is opaque and the element's picture leaves it
    // uncovered, the frame shows the border's colour.
    struct Case {
        // Index into left; it also tells which of the three pictures is meant.
        int index;
        const char* border;
        int cellX; // the element's cell on the sheet
    };
    const PngImage sheet = picture("elements/elements_sheet.png");
    for (const Case& c : {Case{1, "elements/border_orange.png", 1}, Case{2, "elements/border_gray.png", 2}}) {
        const PngImage border = picture(c.border);
        ASSERT_EQ(border.width, 48u) << c.border;
        int checked = 0;
        int matching = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                const uint8_t* b = &border.rgba[(static_cast<size_t>(y) * 48 + x) * 4];
                // The same pixel inside the element's cell. For cell 1 and x = 2 that is sheet
                // column 50, and rows advance by the sheet's width, not by 48.
                const uint8_t* e =
                    &sheet.rgba[(static_cast<size_t>(y) * sheet.width + static_cast<size_t>(c.cellX * 48 + x)) * 4];
                // Half-transparent pixels would show a blend of several layers, so they are left
                // out of the comparison.
                if (b[3] < 250 || e[3] > 5)
                    continue;
                ++checked;
                unsigned char shown[4];
                gl->pixel(static_cast<int>(left[c.index]) + x, static_cast<int>(top) + y, shown);
                const uint32_t expected = 0xFF000000u | (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2];
                // The tolerance of 24 is for the three channels together; a match adds 1.
                matching += rgbDistance(shown, expected) <= 24;
            }
        }
        // Without a minimum, a border with no usable pixels would pass the next check as 0 of 0.
        EXPECT_GT(checked, 20) << c.border;
        // At least nine tenths must match, in whole numbers: 100 checked pixels need 90.
        EXPECT_GE(matching * 10, checked * 9) << c.border << ": " << matching << " of " << checked;
    }

    // Each caption rectangle holds pixels of its caption colour.
    for (int i = 0; i < 3; ++i) {
        ElementImage* image = i == 0 ? &first : i == 1 ? &second : &third;
        const ofRectangle rect = image->getCaptionRect();
        ASSERT_FALSE(image->getCaptionText().empty()) << i;
        int inked = 0;
        // The caption rectangle is relative to the picture, so the drawing offset is added; rows
        // below the surface are not read.
        for (int y = static_cast<int>(top + rect.y); y < static_cast<int>(top + rect.y + rect.height) && y < kSide; ++y) {
            for (int x = static_cast<int>(left[i] + rect.x); x < static_cast<int>(left[i] + rect.x + rect.width); ++x) {
                unsigned char shown[4];
                gl->pixel(x, y, shown);
                // Smoothed glyph edges mix with what lies behind them, hence a wider tolerance
                // than for the borders.
                inked += rgbDistance(shown, image->getCaptionColor()) <= 90;
            }
        }
        EXPECT_GT(inked, 8) << i << " " << image->getCaptionText();
    }
}
