#include "FontTestSupport.h"
#include "GlCalls.h"
#include "graphics/PixelCanvas.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTrueTypeFont.h"
#include "graphics/uniMapper.h"
#include "support/GlSuite.h"
#include "support/StdoutCapture.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSample = "Hello Привет £ ¥ € ₽";
// The sample's characters and the "?" that stands for missing ones.
const std::string kSampleSet = kSample + "?";

struct Bounds {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
    void add(int x, int y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x + 1);
        maxY = std::max(maxY, y + 1);
    }
};

// The measured box spans the whole line: from the drawing point down to one
// line height. The ink must meet its left, right and bottom edges within the
// tolerance and lie below its top.
::testing::AssertionResult matches(const Bounds& ink, const ofRectangle& box, float tolerance)
{
    if (ink.empty())
        return ::testing::AssertionFailure() << "nothing drawn";
    bool ok = std::abs(static_cast<float>(ink.minX) - box.x) <= tolerance &&
              std::abs(static_cast<float>(ink.maxX) - (box.x + box.width)) <= tolerance &&
              std::abs(static_cast<float>(ink.maxY) - (box.y + box.height)) <= tolerance &&
              static_cast<float>(ink.minY) >= box.y - tolerance;
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ink (" << ink.minX << ", " << ink.minY << ") - (" << ink.maxX << ", "
                                         << ink.maxY << ") box (" << box.x << ", " << box.y << ") - ("
                                         << box.x + box.width << ", " << box.y + box.height << ")";
}

// Drawing tests on a 512 × 96 frame cleared to transparent black, white text.
class FontDraw : public GlSuite<512, 96> {
protected:
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 96;

    void SetUp() override
    {
        ASSERT_TRUE(gl->ok()) << gl->error();
        ofResetDrawingState();
        clear();
        GlCalls::get().reset();
    }
    void TearDown() override { ofResetDrawingState(); }

    static void clear()
    {
        gl->beginFrame();
        ofEnableAlphaBlending();
        ofSetColor(255, 255, 255, 255);
    }

    static std::unique_ptr<ofTrueTypeFont> load(const std::string& characters, float size, bool keep = false,
                                                float glyphScale = 1.0f)
    {
        auto font = std::make_unique<ofTrueTypeFont>();
        uniMapper* set = new uniMapper(characters);
        font->setCharset(set);
        set->release();
        font->setGlyphScale(glyphScale);
        font->loadFont(font_test::dejaVuSans(), size, keep);
        // A line height that ends the box where the descenders end.
        font->setLineHeight(30);
        return font;
    }

    static std::vector<uint8_t> frame()
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The bounds of the pixels that are not transparent, top-left origin.
    static Bounds inkBounds()
    {
        std::vector<uint8_t> pixels = frame();
        Bounds bounds;
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[(static_cast<size_t>(row) * kWidth + x) * 4 + 3] != 0)
                    bounds.add(x, kHeight - 1 - row);
        return bounds;
    }

    static Bounds canvasBounds(PixelCanvas& canvas)
    {
        Bounds bounds;
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
                if ((canvas.getPixels()[y * canvas.getWidth() + x] >> 24) != 0)
                    bounds.add(x, y);
        return bounds;
    }

};

} // namespace

TEST_F(FontDraw, AtlasSidesFromGlyphCountAndSize)
{
    auto defaults = load("", 20);
    ASSERT_EQ(defaults->getGlyphCount(), 91);
    ASSERT_FALSE(GlCalls::get().texImageCalls.empty());
    EXPECT_EQ(GlCalls::get().texImageCalls[0].width, 256);
    EXPECT_EQ(GlCalls::get().texImageCalls[0].height, 256);
    EXPECT_EQ(GlCalls::get().texImageCalls[0].internalFormat, GL_LUMINANCE_ALPHA);

    GlCalls::get().reset();
    auto many = load(font_test::distinctCharacters(498), 40);
    ASSERT_EQ(many->getGlyphCount(), 500);
    ASSERT_FALSE(GlCalls::get().texImageCalls.empty());
    EXPECT_EQ(GlCalls::get().texImageCalls[0].width, 1024);
    for (const GlCalls::TexImage& atlas : GlCalls::get().texImageCalls)
        EXPECT_LE(atlas.width, 1024);
    EXPECT_EQ(many->getAtlasTextures().size(), GlCalls::get().texImageCalls.size());
}

TEST_F(FontDraw, ABlockLargerThanTheFormulaAtlasFitsAndDraws)
{
    auto block = load("█", 24);
    ASSERT_TRUE(block->isLoaded());
    const GlyphRecord* glyph = block->getGlyph(0x2588);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->rows + 4, 32 - 3) << "the cell does not fit the formula's 32-pixel atlas";
    int largest = 0;
    for (const GlCalls::TexImage& atlas : GlCalls::get().texImageCalls)
        largest = std::max(largest, static_cast<int>(atlas.width));
    EXPECT_GE(largest, 64);
    block->drawString("█", 10, 10);
    Bounds ink = inkBounds();
    EXPECT_TRUE(matches(ink, block->getStringBoundingBox("█", false, 0, 10, 10), 2.0f));
    EXPECT_GE(ink.maxY - ink.minY, glyph->rows - 1);
}

TEST_F(FontDraw, SampleTextInkMatchesItsBox)
{
    auto font = load(kSampleSet, 24);
    ASSERT_TRUE(font->isLoaded());
    font->drawString(kSample, 8, 20);
    Bounds ink = inkBounds();
    ofRectangle box = font->getStringBoundingBox(kSample, false, 0, 8, 20);
    EXPECT_TRUE(matches(ink, box, 2.0f));
    // One quad per drawn character, none of them "?": 15 glyphs.
    int vertices = 0;
    for (const GlCalls::Draw& draw : GlCalls::get().draws)
        vertices += draw.count;
    EXPECT_EQ(vertices, 15 * 6);

    // U+2713 is not in the set: three "?" are drawn, the box does not change.
    clear();
    const std::string withCheck = kSample + "\xE2\x9C\x93";
    font->drawString(withCheck, 8, 20);
    Bounds wider = inkBounds();
    EXPECT_EQ(font->getStringBoundingBox(withCheck, false, 0, 8, 20), box);
    float question = static_cast<float>(font->getGlyph('?')->advance);
    EXPECT_NEAR(wider.maxX - ink.maxX, 3 * question, 4.0f);
}

// The ink a line is measured to have is where drawString puts its pixels,
// side for side within a pixel: over two lines, with a character outside the
// set (drawn as one "?" a byte) and at glyph scale 2; a line of spaces has
// none.
TEST_F(FontDraw, MeasuredInkIsWhereTheGlyphsAreDrawn)
{
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"one line", kSample},
        {"two lines", "Hello\nПривет ₽"},
        {"a character outside the set", "Hello \xE2\x9C\x93"},
    };
    for (float glyphScale : {1.0f, 2.0f}) {
        auto font = load(kSampleSet, 24, false, glyphScale);
        ASSERT_TRUE(font->isLoaded());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at glyph scale " + std::to_string(glyphScale));
            clear();
            font->drawString(c.text, 8, 20);
            const Bounds drawn = inkBounds();
            ASSERT_FALSE(drawn.empty());
            const ofRectangle ink = font->getStringInk(c.text, 8, 20);
            EXPECT_NEAR(static_cast<float>(drawn.minX), ink.x, 1.0f);
            EXPECT_NEAR(static_cast<float>(drawn.minY), ink.y, 1.0f);
            EXPECT_NEAR(static_cast<float>(drawn.maxX), ink.x + ink.width, 1.0f);
            EXPECT_NEAR(static_cast<float>(drawn.maxY), ink.y + ink.height, 1.0f);
        }
        EXPECT_EQ(font->getStringInk("   ", 8, 20), ofRectangle(8, 20, 0, 0));
    }
}

TEST_F(FontDraw, LostAtlasesAreRebuiltOnTheNextDraw)
{
    auto font = load(kSampleSet, 24);
    font->drawString(kSample, 8, 20);
    std::vector<uint8_t> before = frame();
    for (unsigned int texture : font->getAtlasTextures())
        glDeleteTextures(1, &texture);

    clear();
    StdoutCapture log;
    font->drawString(kSample, 8, 20);
    std::string text = log.finish();
    EXPECT_NE(text.find("Reloading font: loading " + font_test::dejaVuSans() + " of size 24.000000"), std::string::npos)
        << text;
    EXPECT_TRUE(font->isLoaded());
    EXPECT_FLOAT_EQ(font->getLineHeight(), 30.0f);
    EXPECT_EQ(frame(), before);

    // A font that never loaded: one error line, nothing drawn.
    clear();
    ofTrueTypeFont unloaded;
    StdoutCapture second;
    unloaded.drawString(kSample, 8, 20);
    EXPECT_NE(second.finish().find("OF_ERROR: Error : font not allocated -- line "), std::string::npos);
    EXPECT_TRUE(inkBounds().empty());
}

TEST_F(FontDraw, ComposingIntoACanvas)
{
    std::vector<uint32_t> pixels(512 * 64, 0);
    PixelCanvas canvas(512, 64, pixels.data());
    auto kept = load(kSampleSet, 24, true);
    ASSERT_TRUE(kept->keepsGlyphCanvases());
    ASSERT_NE(kept->getGlyph('H')->canvas, nullptr);
    kept->drawStringToCanvas(&canvas, kSample, 6, 3, 0xFFFFFFFF);
    EXPECT_TRUE(matches(canvasBounds(canvas), kept->getStringBoundingBox(kSample, false, 0, 6, 3), 2.0f));

    // The colour tints the glyphs.
    std::vector<uint32_t> red(512 * 64, 0);
    PixelCanvas redCanvas(512, 64, red.data());
    kept->drawStringToCanvas(&redCanvas, "H", 6, 3, 0xFFFF0000);
    uint32_t strongest = 0;
    for (uint32_t pixel : red)
        strongest = std::max(strongest, pixel);
    EXPECT_GT(strongest & 0xFF, 200u);
    EXPECT_EQ((strongest >> 8) & 0xFFFF, 0u);

    // Without the keep flag nothing is composed.
    std::vector<uint32_t> untouched(512 * 64, 0);
    PixelCanvas plain(512, 64, untouched.data());
    auto drawn = load(kSampleSet, 24, false);
    drawn->drawStringToCanvas(&plain, kSample, 6, 3, 0xFFFFFFFF);
    EXPECT_TRUE(canvasBounds(plain).empty());
    EXPECT_EQ(drawn->getGlyph('H')->canvas, nullptr);

    // A null canvas draws with GL in the colour.
    drawn->drawStringToCanvas(nullptr, kSample, 8, 20, 0xFFFFFFFF);
    EXPECT_TRUE(matches(inkBounds(), drawn->getStringBoundingBox(kSample, false, 0, 8, 20), 2.0f));

    // At glyph scale 2 the measured box stays within 2 of the one at scale 1.
    auto doubled = load(kSampleSet, 24, true, 2.0f);
    ofRectangle a = kept->getStringBoundingBox(kSample, false, 0, 6, 3);
    ofRectangle b = doubled->getStringBoundingBox(kSample, false, 0, 6, 3);
    EXPECT_NEAR(a.x, b.x, 2.0f);
    EXPECT_NEAR(a.y, b.y, 2.0f);
    EXPECT_NEAR(a.width, b.width, 2.0f);
    EXPECT_NEAR(a.height, b.height, 2.0f);

    // Unloading frees the canvases and ends the composing.
    kept->unloadTextures();
    EXPECT_FALSE(kept->isLoaded());
    EXPECT_FALSE(kept->keepsGlyphCanvases());
    EXPECT_TRUE(kept->getAtlasTextures().empty());
}
