/*
 * Checks that FontManager creates, replaces and drops the fonts a configuration describes, and
 * that ScalingFont converts between design units and pixels. Most tests copy a real font into a
 * temporary data root, since applyLanguage opens the files that the configuration names. It picks
 * the section for the language, then loads each description and registers the result under its
 * name. The character set is shared by reference count between the fixture and the fonts.
 */
#include "application/Application.h"
#include "core/Device.h"
#include "graphics/FontManager.h"
#include "graphics/FontTestSupport.h"
#include "graphics/ScalingFont.h"
#include "graphics/uniMapper.h"
#include "support/NullDevice.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "graphics/ScreenScaler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Device::setInstance(new NullDevice);
        application.setDataRoot(dir.path());
        Application::setInstance(&application);
        // The scaler is shared by the whole process, and one test sets its pixel scale to 2.
        // Resetting it here and in TearDown keeps that value out of other tests.
        ScreenScaler::instance().reset();
        charset = new uniMapper("abcT To");
    }
    void TearDown() override
    {
        // Unloading comes first, while the character set, Device and Application are still in
        // place. The fixture then gives up its own reference with release rather than delete,
        // because fonts may share the object.
        fonts.unloadAll();
        charset->release();
        ScreenScaler::instance().reset();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // Puts the bundled font at a path below the data root, creating the folders on the way.
    // copy_file throws if the target already exists, so a test can copy to a given path only once.
    void copyFont(const std::string& relative)
    {
        fs::create_directories(fs::path(dir.file(relative)).parent_path());
        fs::copy_file(font_test::dejaVuSans(), dir.file(relative));
    }

    TempDir dir;
    Application application;
    FontManager fonts;
    uniMapper* charset = nullptr;
};

} // namespace

TEST_F(FontManagerTest, GlyphScaleFromTheFitScale)
{
    // The fit scale is rounded up to a whole number: 1.2 gives 2 and 2.5 gives 3, while 1.0 and
    // 2.0 stay as they are.
    const std::pair<float, float> cases[] = {{0.8f, 1.0f}, {1.2f, 2.0f}, {2.0f, 2.0f}, {1.0f, 1.0f}, {2.5f, 3.0f}};
    for (const auto& [fit, glyph] : cases)
        EXPECT_FLOAT_EQ(FontManager::glyphScaleForFit(fit), glyph) << fit;
}

TEST_F(FontManagerTest, LanguagesLoadTheirFontsFromTheDataRootOnce)
{
    // The same font goes to two places so that getPath can tell a path rooted at the data root
    // from one relative to the config file's folder.
    copyFont("fonts/a.ttf");
    copyFont("resolution/hd/fonts/a.ttf");
    fonts.loadConfig(dir.write("resolution/hd/fontconfig.xml", R"(<Fonts>
  <Font name="title" path="/fonts/a.ttf" size="20" line_height="24.9"/>
  <Font name="body" path="fonts/a.ttf" size="12"/>
  <Language name="EN"><Font name="title" path="fonts/a.ttf" size="22"/></Language>
  <Language name="JA"><Font name="body" path="/fonts/a.ttf" size="14" line_height="18"/></Language>
</Fonts>)"));

    StdoutCapture log;
    // The last argument names the fonts that keep their glyph canvases, here only body.
    fonts.applyLanguage("JA", charset, {"body"});
    ASSERT_NE(fonts.getFont("title"), nullptr);
    ASSERT_NE(fonts.getFont("body"), nullptr);
    // JA has no title of its own and inherits EN's, whose path has no leading slash and so
    // resolves below resolution/hd.
    EXPECT_EQ(fonts.getFont("title")->getPath(), dir.file("resolution/hd/fonts/a.ttf"));
    EXPECT_FLOAT_EQ(fonts.getFont("title")->getSize(), 22.0f) << "EN's title";
    EXPECT_FLOAT_EQ(fonts.getFont("body")->getSize(), 14.0f) << "JA's body";
    EXPECT_EQ(fonts.getFont("body")->getPath(), dir.file("fonts/a.ttf"));
    EXPECT_FLOAT_EQ(fonts.getFont("body")->getLineHeight(), 18.0f);
    EXPECT_TRUE(fonts.getFont("body")->keepsGlyphCanvases());
    EXPECT_FALSE(fonts.getFont("title")->keepsGlyphCanvases());
    EXPECT_EQ(fonts.getFont("body")->getCharset(), charset);

    fonts.applyLanguage("EN", charset, {});
    EXPECT_FLOAT_EQ(fonts.getFont("title")->getSize(), 22.0f);
    EXPECT_FLOAT_EQ(fonts.getFont("body")->getSize(), 12.0f) << "the common body";
    EXPECT_FLOAT_EQ(fonts.getFont("body")->getLineHeight(), 0.0f) << "no line height given";

    // DE has no section, so both fonts come from common. The title's line height of 24.9 is cut to
    // 24, not rounded to 25.
    fonts.applyLanguage("DE", charset, {});
    EXPECT_FLOAT_EQ(fonts.getFont("title")->getSize(), 20.0f);
    EXPECT_FLOAT_EQ(fonts.getFont("title")->getLineHeight(), 24.0f) << "the integer part";
    EXPECT_EQ(fonts.getFont("title")->getPath(), dir.file("fonts/a.ttf"));
    EXPECT_EQ(log.finish().find("OF_FATAL_ERROR"), std::string::npos);

    // Every font is replaced: a mark on the old objects is gone.
    fonts.getFont("title")->setLineHeight(777);
    fonts.getFont("body")->setLineHeight(777);
    fonts.applyLanguage("DE", charset, {});
    EXPECT_FLOAT_EQ(fonts.getFont("title")->getLineHeight(), 24.0f);
    EXPECT_FLOAT_EQ(fonts.getFont("body")->getLineHeight(), 0.0f);
    // Four applyLanguage calls loaded two fonts each, yet only three references remain: the
    // fixture's and one for each of the two live fonts. The replaced fonts have given theirs back.
    EXPECT_EQ(charset->referenceCount(), 3);
}

TEST_F(FontManagerTest, FailuresLeaveTheNameUnregistered)
{
    copyFont("fonts/a.ttf");
    fonts.applyLanguage("EN", charset, {});
    EXPECT_TRUE(fonts.getFonts().empty()) << "no configuration yet";

    fonts.loadConfig(dir.write("fontconfig.xml", R"(<Fonts>
  <Font name="x" path="/fonts/missing.ttf" size="20"/>
  <Font name="y" path="/fonts/a.ttf" size="20"/>
</Fonts>)"));
    // Capture starts after loadConfig, so the text holds only what applyLanguage prints.
    StdoutCapture log;
    fonts.applyLanguage("EN", charset, {});
    std::string text = log.finish();
    EXPECT_NE(text.find("OF_FATAL_ERROR: Font \"x\" failed to load from file \"" + dir.file("fonts/missing.ttf") + "\""),
              std::string::npos)
        << text;
    EXPECT_EQ(fonts.getFont("x"), nullptr);
    // One font that fails to load does not stop the others in its section.
    EXPECT_NE(fonts.getFont("y"), nullptr);

    fonts.removeFont("y");
    EXPECT_EQ(fonts.getFont("y"), nullptr);
    // A font can also be loaded directly, without a configuration entry, and unloadAll drops it
    // like the rest.
    EXPECT_NE(fonts.loadFont("z", dir.file("fonts/a.ttf"), 10, false, charset, 12), nullptr);
    fonts.unloadAll();
    EXPECT_EQ(fonts.getFont("z"), nullptr);
}

TEST_F(FontManagerTest, ScalingFontWorksInDesignUnits)
{
    copyFont("fonts/a.ttf");
    ScreenScaler::instance().setPixelScale(2.0f);
    ScalingFont* font = fonts.loadFont("f", dir.file("fonts/a.ttf"), 30, false, charset, 24);
    ASSERT_NE(font, nullptr);
    // loadFont takes the line height in pixels, but ScalingFont's own getters and setters use
    // design units. At pixel scale 2 the 30 reads back as 15, and setting 20 stores 40 in the base
    // class.
    EXPECT_FLOAT_EQ(font->getLineHeight(), 15.0f) << "30 pixels at pixel scale 2";
    font->setLineHeight(20);
    EXPECT_FLOAT_EQ(font->getLineHeight(), 20.0f);
    EXPECT_FLOAT_EQ(font->ofTrueTypeFont::getLineHeight(), 40.0f);

    // The qualified call reaches the base class, which works in pixels. Its position (20, 30) is
    // the design position (10, 15) times 2, so every side of the box must halve.
    ofRectangle pixels = font->ofTrueTypeFont::getStringBoundingBox("Tab", false, 0, 20, 30);
    ofRectangle design = font->getStringBoundingBox("Tab", false, 0, 10, 15);
    EXPECT_FLOAT_EQ(design.x, pixels.x / 2);
    EXPECT_FLOAT_EQ(design.y, pixels.y / 2);
    EXPECT_FLOAT_EQ(design.width, pixels.width / 2);
    EXPECT_FLOAT_EQ(design.height, pixels.height / 2);
    EXPECT_FLOAT_EQ(font->stringWidth("Tab", false), pixels.width / 2);
    // The third argument is a length as well, so 25 design units correspond to 50 pixels.
    EXPECT_FLOAT_EQ(font->stringHeight("Tab", false, 25), font->ofTrueTypeFont::stringHeight("Tab", false, 50) / 2);
    EXPECT_FLOAT_EQ(font->getCharWidth("a", "", false, false), font->ofTrueTypeFont::getCharWidth("a", "", false, false) / 2);

    // Span widths: the advances of all but the last, which counts with its extent.
    const std::string ab = "ab";
    float aAdvance = font->getCharWidth("a", "", false, false);
    float bExtent = font->getCharWidth("b", "", true, false);
    // The end pointer is exclusive: data() + 2 covers both letters, data() + 1 only the first, and
    // an empty span measures 0.
    EXPECT_FLOAT_EQ(font->getSpanWidth(ab.data(), ab.data() + 2, false), aAdvance + bExtent);
    EXPECT_FLOAT_EQ(font->getSpanWidth(ab.data(), ab.data() + 1, false), font->getCharWidth("a", "", true, false));
    EXPECT_FLOAT_EQ(font->getSpanWidth(ab.data(), ab.data(), false), 0.0f);
    const std::string to = "To";
    EXPECT_FLOAT_EQ(font->getSpanWidth(to.data(), to.data() + 2, false),
                    font->getCharWidth("T", "", false, false) + font->getCharWidth("o", "", true, false))
        << "the last character's extent has no kerning";
    // The byte E2 opens a three-byte UTF-8 sequence that the span cuts off. It adds 0.5 design
    // units, one pixel at scale 2, and "a" counts with its advance because it is no longer last.
    const std::string cut = "a\xE2";
    EXPECT_FLOAT_EQ(font->getSpanWidth(cut.data(), cut.data() + 2, false), aAdvance + 0.5f);
}
