// The language steps of a real start-up over the sample bundle: string tables,
// quotes and fonts follow the preferred language, and a language change through
// the set-up queue replaces them all.
#include "application/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "application/ZOApp.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ofGraphics.h"
#include "graphics/uniMapper.h"
#include "ofAppiPhoneWindow.h"
#include "ofxiPhoneExtras.h"
#include "platform/audio/SoundFactory.h"
#include "platform/host/HostClock.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/IOSWaitScreen.h"
#include "platform/ios/WaitScreen.h"
#include "resources/Localization.h"
#include "resources/QuoteManager.h"
#include "support/GLTestContext.h"
#include "support/StartUpFrames.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TEXT_TEST_DRIVER_ALLOCATIONS __lsan::ScopedDisabler textTestDriverAllocations
#else
#define TEXT_TEST_DRIVER_ALLOCATIONS
#endif

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <thread>

namespace {

// The font names of the language: the common section and the language's own.
std::vector<std::string> configuredNames(const FontManager& fonts, const std::string& language)
{
    std::vector<std::string> names;
    for (const auto& [name, font] : fonts.descriptionsFor(language))
        names.push_back(name);
    return names;
}

// True when every character of the text is in the font's set, so nothing draws as "?".
bool holdsEveryCharacter(const ScalingFont& font, const std::string& text)
{
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end) {
        if (font.getGlyph(uniMapper::fromUTF8(cursor, end)) == nullptr)
            return false;
    }
    return true;
}

// Notes what the localisation says of "LOCKED" when it is shown and hidden.
class RecordingWaitScreen : public WaitScreen {
public:
    RecordingWaitScreen(Application* app, std::vector<std::string>* log) : app_(app), log_(log) {}
    void show() override { log_->push_back("show " + app_->getLocalization()->getString("LOCKED")); }
    void hide() override { log_->push_back("hide " + app_->getLocalization()->getString("LOCKED")); }

private:
    Application* app_;
    std::vector<std::string>* log_;
};

} // namespace

TEST(LanguageStartUp, PreferredRussianThenEnglishThroughTheSetUpQueue)
{
    SampleStartUp startUp(512, 96);
    GLTestContext& gl = startUp.gl();
    ASSERT_TRUE(gl.ok()) << gl.error();
    setenv("LANGUAGE", "ru:en", 1);
    StdoutCapture log;
    // Run in a function of its own so the log is read back whatever fails.
    [&] {
        ZOApp zo;
        zo.setup();
        runStartUpUntilSettled(zo);
        Application* app = zo.getApplication();
        ASSERT_NE(app, nullptr);
        Localization* localization = app->getLocalization();
        ASSERT_NE(localization, nullptr);
        EXPECT_EQ(Localization::instance(), localization);
        EXPECT_EQ(Device::instance()->getLanguagesCount(), 2u);
        EXPECT_EQ(localization->getString("LOCKED"), "Закрыто");
        EXPECT_EQ(localization->resolveLanguage(localization->getLanguage()), "RU");
        ASSERT_NE(app->getQuoteManager(), nullptr);
        EXPECT_EQ(app->getQuoteManager()->getEntries("Fire").size(), 2u);

        FontManager* fonts = app->getFontManager();
        ASSERT_NE(fonts, nullptr);
        std::vector<std::string> names = configuredNames(*fonts, "RU");
        EXPECT_GE(names.size(), 8u);
        for (const std::string& name : names)
            EXPECT_NE(fonts->getFont(name), nullptr) << name;
        ScalingFont* small = fonts->getFont("small");
        ASSERT_NE(small, nullptr);
        EXPECT_TRUE(small->keepsGlyphCanvases());
        EXPECT_EQ(small->getCharset(), defaultCharset);
        const std::string sample = localization->getString("SAMPLE_TEXT");
        EXPECT_EQ(sample, "Привет, алхимик!");
        EXPECT_TRUE(holdsEveryCharacter(*small, sample));
        EXPECT_TRUE(holdsEveryCharacter(*small, localization->getString("TIP_HINTS")));

        // The sample draws: ink only inside its measured box.
        gl.beginFrame();
        ofSetHexColor(0xFFFFFFFF);
        {
            // llvmpipe keeps small allocations of the draw code it compiles.
            TEXT_TEST_DRIVER_ALLOCATIONS;
            small->drawString(sample, 4, 4);
        }
        ofRectangle box = small->getStringBoundingBox(sample, false, 0, 4, 4);
        float ps = small->ofTrueTypeFont::getLineHeight() / small->getLineHeight();
        int inked = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 512; ++x) {
                unsigned char rgba[4];
                gl.pixel(x, y, rgba);
                if (rgba[3] == 0)
                    continue;
                ++inked;
                EXPECT_GE(x + 2, box.x * ps);
                EXPECT_LE(x, (box.x + box.width) * ps + 2);
            }
        }
        EXPECT_GT(inked, 100);

        // Another language through the set-up queue.
        std::map<std::string, ScalingFont*> before;
        for (const std::string& name : names) {
            before[name] = fonts->getFont(name);
            before[name]->setLineHeight(777);
        }
        // The platform wait screen is installed at start-up; a recording one
        // sees the language steps run between its show and hide.
        EXPECT_NE(dynamic_cast<IOSWaitScreen*>(WaitScreen::instance()), nullptr);
        std::vector<std::string> waitLog;
        WaitScreen::setInstance(new RecordingWaitScreen(app, &waitLog));
        app->getConfig()->setString(cfgkey::options_language, "EN");
        app->reloadLanguage(true);
        EXPECT_FALSE(app->isSetupQueueEmpty());
        EXPECT_TRUE(waitLog.empty());
        runStartUpUntilSettled(zo);
        EXPECT_EQ(waitLog, (std::vector<std::string>{"show Закрыто", "hide Locked"}));
        EXPECT_EQ(localization->getLanguage(), "EN");
        EXPECT_EQ(localization->getString("LOCKED"), "Locked");
        // Air's quote of the sample's extra file ("x_quotes.txt"), not the base one.
        EXPECT_EQ(app->getQuoteManager()->getEntries("Air")[0].getText(),
                  "The air grows empty, the birds are heard no more.");
        for (const std::string& name : configuredNames(*fonts, "EN")) {
            ScalingFont* font = fonts->getFont(name);
            ASSERT_NE(font, nullptr) << name;
            EXPECT_NE(font->getLineHeight(), 777.0f) << name << " was not replaced";
        }
        EXPECT_FLOAT_EQ(fonts->getFont("element")->getSize() / fonts->getGlyphScale(), 12.0f) << "the common element";
    }();
    std::string text = log.finish();
    EXPECT_EQ(text.find("OF_FATAL_ERROR"), std::string::npos);
    if (HasFailure())
        std::cerr << text;
    unsetenv("LANGUAGE");
}
