/*
 * Checks ofTrueTypeFont with glyphs rasterised from a real font file: kerning, glyph records, text
 * measuring, glyph scale, failed loads and the shared default character set. A font needs its
 * character set and glyph scale before loadFont, which is the order loadDejaVu keeps. Many
 * expected widths are taken from the glyph records or from a second measurement rather than
 * written as fixed numbers, so they hold for whatever sizes the rasteriser gives.
 */
#include "graphics/FontTestSupport.h"
#include "graphics/ofTrueTypeFont.h"
#include "graphics/uniMapper.h"
#include "support/BuildPaths.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A font rasterised from the bundle's DejaVu Sans for the characters of `text`.
std::unique_ptr<ofTrueTypeFont> loadDejaVu(const std::string& text, float size, float glyphScale = 1.0f)
{
    auto font = std::make_unique<ofTrueTypeFont>();
    uniMapper* set = new uniMapper(text);
    font->setCharset(set);
    // Gives up the reference that came with new. The font keeps the set alive with its own.
    set->release();
    font->setGlyphScale(glyphScale);
    // The result is not checked here, so callers assert isLoaded themselves.
    font->loadFont(font_test::dejaVuSans(), size, false);
    return font;
}

} // namespace

// Pins the limit from both sides: a font of 499 glyphs has kerning pairs, one of 500 has none.
TEST(ofTrueTypeFont, KerningOnlyForSmallSets)
{
    std::string withKerning = font_test::distinctCharacters(497);
    auto small = loadDejaVu(withKerning, 24);
    ASSERT_TRUE(small->isLoaded());
    // 497 characters plus the space and the slot for index 0 make 499.
    EXPECT_EQ(small->getGlyphCount(), 499);
    EXPECT_EQ(small->getKerning('T', 'o'), -4);
    EXPECT_GT(small->getKerningPairCount(), 0u);
    // The second argument is the text up to and including the measured character. The pair "To"
    // has kerning -4, so "o" measures 4 less here than without a predecessor.
    EXPECT_FLOAT_EQ(small->getCharWidth("o", "To", false, false), small->getCharWidth("o", "", false, false) - 4.0f);
    // With the third argument true, the preceding character makes no difference to the width.
    EXPECT_FLOAT_EQ(small->getCharWidth("o", "To", true, false), small->getCharWidth("o", "", true, false));

    auto large = loadDejaVu(font_test::distinctCharacters(498), 24);
    ASSERT_TRUE(large->isLoaded());
    EXPECT_EQ(large->getGlyphCount(), 500);
    EXPECT_EQ(large->getKerningPairCount(), 0u);
    EXPECT_FLOAT_EQ(large->getCharWidth("o", "To", false, false), large->getCharWidth("o", "", false, false));
}

TEST(ofTrueTypeFont, GlyphRecordsAndMetrics)
{
    // The final "t" is the only Latin one in the text. It gives 't' a record of its own to compare
    // the space with.
    auto font = loadDejaVu("Hello Привет £ ¥ € ₽t", 24);
    ASSERT_TRUE(font->isLoaded());
    EXPECT_FLOAT_EQ(font->getSize(), 24.0f);

    // The space is rasterised as "t".
    const GlyphRecord* space = font->getGlyph(' ');
    const GlyphRecord* t = font->getGlyph('t');
    ASSERT_NE(space, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(space->character, 't');
    EXPECT_EQ(space->advance, t->advance);
    EXPECT_GT(t->advance, 0);
    EXPECT_FLOAT_EQ(font->getCharWidth(" ", "", false, false), static_cast<float>(t->advance));
    // A character outside the set has no record, although getCharWidth still gives it a width of
    // 1.
    EXPECT_EQ(font->getGlyph(0x2713), nullptr);

    const GlyphRecord* ruble = font->getGlyph(0x20BD);
    ASSERT_NE(ruble, nullptr);
    // A record with an empty bitmap would pass the null check, so the size is checked as well.
    EXPECT_GT(ruble->width, 0);
    EXPECT_GT(ruble->rows, 0);

    // Newlines and characters outside the set measure 1.
    EXPECT_FLOAT_EQ(font->getCharWidth("\n", "", false, false), 1.0f);
    EXPECT_FLOAT_EQ(font->getCharWidth("\xE2\x9C\x93", "", false, false), 1.0f);
    EXPECT_FLOAT_EQ(font->getCharWidth("", "", false, false), 1.0f);
    const GlyphRecord* h = font->getGlyph('H');
    // With both flags on, 4 is added and the bitmap's width plus its left offset takes the place
    // of the advance.
    EXPECT_FLOAT_EQ(font->getCharWidth("H", "", true, true), 4.0f + static_cast<float>(h->width + h->left));
}

TEST(ofTrueTypeFont, MeasuringSkipsCharactersOutsideTheSet)
{
    auto font = loadDejaVu("Hello Привет £ ¥ € ₽", 24);
    ASSERT_TRUE(font->isLoaded());
    // An empty text gives a box of no size at the position passed in, not at the origin.
    EXPECT_EQ(font->getStringBoundingBox("", false, 0, 5, 7), ofRectangle(5, 7, 0, 0));

    const std::string text = "Hello Привет £ ¥ € ₽";
    ofRectangle box = font->getStringBoundingBox(text, false, 0, 0, 0);
    EXPECT_GT(box.width, 150.0f);
    // The added character leaves the box as it was, unlike getCharWidth, which measures 1 for it.
    EXPECT_EQ(font->getStringBoundingBox(text + "\xE2\x9C\x93", false, 0, 0, 0), box);
    EXPECT_FLOAT_EQ(font->stringWidth(text, false), box.width);

    // Two lines: one line height more.
    int lineHeight = static_cast<int>(font->getLineHeight());
    EXPECT_FLOAT_EQ(font->stringHeight("He\nHe", false, 0), font->stringHeight("He", false, 0) + lineHeight);
    // A third argument other than 0 replaces the font's own line height, so the second line adds
    // 50.
    EXPECT_FLOAT_EQ(font->stringHeight("He\nHe", false, 50), font->stringHeight("He", false, 50) + 50);
    // The flag adds 4 for the two characters together, not 4 for each.
    EXPECT_FLOAT_EQ(font->stringWidth("He", true), font->stringWidth("He", false) + 4.0f);

    // A text cut inside a character reads nothing past its end.
    std::unique_ptr<char[]> cut(new char[2]);
    // 0xD0 opens a two-byte sequence whose second byte is absent. The heap block is exactly two
    // bytes with no terminator, and the string_views below point straight into it, so reading on
    // would leave the block.
    std::memcpy(cut.get(), "H\xD0", 2);
    EXPECT_EQ(font->getStringBoundingBox(std::string(cut.get(), 2), false, 0, 0, 0),
              font->getStringBoundingBox("H", false, 0, 0, 0));
    EXPECT_FLOAT_EQ(font->getCharWidth(std::string_view(cut.get() + 1, 1), std::string_view(cut.get(), 2), false, false),
                    1.0f);
}

TEST(ofTrueTypeFont, GlyphScaleMeasuresInDrawingUnits)
{
    auto single = loadDejaVu("Hello Привет", 24, 1.0f);
    auto twice = loadDejaVu("Hello Привет", 24, 2.0f);
    ASSERT_TRUE(twice->isLoaded());
    // The reported size is the rasterised one, 24 × 2 = 48, while the measurements below stay in
    // the units of the unscaled font.
    EXPECT_FLOAT_EQ(twice->getSize(), 48.0f);
    // Equal line heights keep the second line from adding a difference of its own to the boxes.
    single->setLineHeight(30);
    twice->setLineHeight(30);
    EXPECT_FLOAT_EQ(twice->getLineHeight(), 30.0f);
    ofRectangle a = single->getStringBoundingBox("Hello Привет\nHello", false, 0, 3, 4);
    ofRectangle b = twice->getStringBoundingBox("Hello Привет\nHello", false, 0, 3, 4);
    // Glyph metrics are whole pixels at each size, so the two fonts agree only to within a small
    // rounding difference.
    EXPECT_NEAR(a.x, b.x, 2.0f);
    EXPECT_NEAR(a.y, b.y, 2.0f);
    EXPECT_NEAR(a.width, b.width, 2.0f);
    EXPECT_NEAR(a.height, b.height, 2.0f);
}

TEST(ofTrueTypeFont, LoadFailures)
{
    {
        StdoutCapture log;
        auto font = loadDejaVu("abc", 24);
        font->loadFont(BuildPaths::bundleDir() + "/fonts/missing.ttf", 24, false);
        // loadDejaVu has already loaded this font, so a failed load must also clear the loaded
        // state of an earlier one.
        EXPECT_FALSE(font->isLoaded());
        EXPECT_NE(log.finish().find("OF_ERROR: loadFont: error reading font"), std::string::npos);
    }
    {
        StdoutCapture log;
        ofTrueTypeFont font;
        // Replaces whatever set the constructor took, leaving the font with none.
        font.setCharset(nullptr);
        font.loadFont(font_test::dejaVuSans(), 24, false);
        EXPECT_FALSE(font.isLoaded());
        std::string text = log.finish();
        EXPECT_NE(text.find("no character set"), std::string::npos);
        // The first newline being the last character means that exactly one line was printed.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    }
}

TEST(ofTrueTypeFont, TakesTheDefaultCharset)
{
    // Must be set before the font is constructed, because the constructor takes the default set
    // and retains it.
    defaultCharset = new uniMapper("");
    {
        ofTrueTypeFont font;
        EXPECT_EQ(font.getCharset(), defaultCharset);
        // One reference is this test's, the other the font's. The inner scope ends the font, which
        // brings the count back to 1.
        EXPECT_EQ(defaultCharset->referenceCount(), 2);
        font.loadFont(font_test::dejaVuSans(), 12, false);
        EXPECT_TRUE(font.isLoaded());
        // The 90 default characters plus the slot for index 0.
        EXPECT_EQ(font.getGlyphCount(), 91);
    }
    EXPECT_EQ(defaultCharset->referenceCount(), 1);
    defaultCharset->release();
    // The set was deleted by the release above, so a font constructed later must not find the old
    // pointer.
    defaultCharset = nullptr;
}
