// The text engine with the fixed-advance font: markup, word wrap, layout and
// drawing of runs; and with DejaVu Sans drawn on GL: lines measured as drawn.
#include "UiTestSupport.h"

#include "core/XmlUtils.h"
#include "graphics/FontTestSupport.h"
#include "graphics/PixelCanvas.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScreenScaler.h"
#include "graphics/ofGraphics.h"
#include "graphics/uniMapper.h"
#include "resources/ImageManager.h"
#include "support/DrawRecorder.h"
#include "support/FixedAdvanceFont.h"
#include "support/GlSuite.h"
#include "support/SizedImage.h"
#include "ui/TextEngine.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TEXT_DRIVER_ALLOCATIONS __lsan::ScopedDisabler driverAllocations
#else
#define TEXT_DRIVER_ALLOCATIONS
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct WrapCase {
    std::string text;
    int width;
    std::string result;
    int outWidth;
    int outHeight;
};

// The text with the inserted line breaks and hyphens of a wrap taken out.
std::string withoutBreaks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\n' && c != '-')
            out += c;
    return out;
}

} // namespace

TEST(TextWrap, BreaksAtSpacesUnderscoresAndSoftHyphens)
{
    const std::vector<WrapCase> cases = {
        {"aaa bbb", 50, "aaa\nbbb", 30, 40},
        {"aaa_bbb", 50, "aaa\nbbb", 30, 40},
        {"a_b", 100, "a_b", 30, 20},
        {"ab|cd", 100, "abcd", 40, 20},
        {"ab|cd", 30, "ab-\ncd", 30, 40},
        {"ab|cd", 25, "ab\ncd", 20, 40},
        {"abcdefgh", 35, "abc\ndef\ngh", 30, 60},
        // A word too long for the line breaks after its last slash or hyphen.
        {"ab/cdef", 50, "ab/\ncdef", 40, 40},
        {"a-b-cdefg", 55, "a-b-\ncdefg", 50, 40},
        {"ab\n", 100, "ab\n", 20, 20},
        // A character wider than the width stays alone on its line.
        {"ab", 5, "a\nb", 10, 40},
        {"a b", 5, "a\nb", 10, 40},
        {"ab|c|de", 25, "ab\nc-\nde", 20, 60},
    };
    FixedAdvanceFont font;
    for (const WrapCase& c : cases) {
        int width = -1;
        int height = -1;
        EXPECT_EQ(wrapTextToWidth(font, c.text, c.width, 0, &width, &height), c.result) << c.text << " @" << c.width;
        EXPECT_EQ(width, c.outWidth) << c.text << " @" << c.width;
        EXPECT_EQ(height, c.outHeight) << c.text << " @" << c.width;
    }

    // A width below 1 changes nothing, outputs included.
    int width = -1;
    int height = -1;
    EXPECT_EQ(wrapTextToWidth(font, "x", 0, 0, &width, &height), "x");
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    // A given line height counts instead of the font's.
    wrapTextToWidth(font, "aaa bbb", 50, 33, nullptr, &height);
    EXPECT_EQ(height, 66);
}

TEST(TextWrap, MeasuresEachLineAndCountsBreaksInsideWords)
{
    struct Case {
        const char* text;
        int width;
        std::vector<float> lineWidths;
        int brokenWords;
    };
    const std::vector<Case> cases = {
        {"aaa bbb", 50, {30, 30}, 0},
        {"aaa bbb", 100, {70}, 0},
        {"ab|cd", 30, {30, 20}, 0},
        {"ab\n\ncd", 100, {20, 0, 20}, 0},
        // Words wider than the width are cut; so is a character alone on its line.
        {"abcdefgh", 35, {30, 30, 20}, 2},
        {"ab/cdef", 50, {30, 40}, 0},
        {"ab", 5, {10, 10}, 1},
        {"a b", 5, {10, 10}, 0},
        {"{{color=ffff0000}}abc{{/color}} def", 35, {30, 30}, 0},
    };
    FixedAdvanceFont font;
    for (const Case& c : cases) {
        TextWrapMeasure measure;
        wrapTextToWidth(font, c.text, c.width, 0, nullptr, nullptr, &measure);
        EXPECT_EQ(measure.lineWidths, c.lineWidths) << c.text << " @" << c.width;
        EXPECT_EQ(measure.brokenWords, c.brokenWords) << c.text << " @" << c.width;
    }
}

TEST(TextWrap, PlacesTheBlockByTheAlignment)
{
    const ofRectangle rect(10.0f, 20.0f, 100.0f, 40.0f);
    struct Case {
        unsigned align;
        float x;
        float y;
    };
    for (const Case& c : {Case{kAlignWest | kAlignNorth, 10.0f, 20.0f}, Case{kAlignCentreH | kAlignCentreV, 40.0f, 30.0f},
                          Case{kAlignEast | kAlignSouth, 70.0f, 40.0f}}) {
        ofRectangle block = alignedTextBlock(rect, 40.0f, 20.0f, c.align);
        EXPECT_EQ(block.x, c.x) << c.align;
        EXPECT_EQ(block.y, c.y) << c.align;
        EXPECT_EQ(block.width, 40.0f);
        EXPECT_EQ(block.height, 20.0f);
    }
}

TEST(TextMarkup, ColoursImagesAndMalformedTags)
{
    TextMarkers markers;
    EXPECT_EQ(parseTextMarkup("{{color=ffff0000}}red{{/color}} rest", 0xFF0000FFu, markers), "red rest");
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].position, 0u);
    EXPECT_EQ(markers[0].color, 0xFFFF0000u);
    EXPECT_EQ(markers[0].kind, TextMarker::Kind::OpenColor);
    EXPECT_EQ(markers[1].position, 3u);
    EXPECT_EQ(markers[1].color, 0xFF0000FFu);
    EXPECT_EQ(markers[1].kind, TextMarker::Kind::CloseColor);

    EXPECT_EQ(parseTextMarkup("{{color=ff0000}}x", 0xFFFFFFFFu, markers), "x");
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].color, 0x00FF0000u);

    struct Case {
        std::string text;
        std::string plain;
        size_t markers;
    };
    const std::vector<Case> cases = {
        {"a{{b", "a{{b", 0},            // unterminated: stays
        {"a{{foo}}b", "ab", 0},         // unknown word
        {"{{img=}}", "", 0},            // image without a name
        {"{{color=zz}}q", "q", 0},      // not hexadecimal
        {"{{color=}}q", "q", 1},        // empty value: colour 0
        {"x{{/colorful}}y", "xy", 1},   // a word that begins with "/color"
        {"a}}{{b", "a}}{{b", 0},        // closing braces before the opening ones
        {"{{{{x}}}}", "}}", 0},         // the first "}}" closes the tag
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseTextMarkup(c.text, 0xFFFFFFFFu, markers), c.plain) << c.text;
        EXPECT_EQ(markers.size(), c.markers) << c.text;
    }

    EXPECT_EQ(parseTextMarkup("a{{img=star}}b", 0xFFFFFFFFu, markers), "ab");
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].kind, TextMarker::Kind::Image);
    EXPECT_EQ(markers[0].image, "star");
    EXPECT_EQ(markers[0].position, 1u);
    EXPECT_EQ(markers[0].color, 0u);
    EXPECT_EQ(parseColorMarkup("a{{img=star}}b", 0xFFFFFFFFu, markers), "ab");
    EXPECT_TRUE(markers.empty());
}

TEST(TextWrap, WritesEachColourTagBackAsItWas)
{
    FixedAdvanceFont font;
    const std::string text = "{{color=ffff0000}}a {{color=ff00ff00}}b{{/color}} c";
    EXPECT_EQ(wrapTextToWidth(font, text, 100, 0), text);
    // Tags stay on their characters across the breaks; a tag at the very end is not written.
    EXPECT_EQ(wrapTextToWidth(font, "aaa {{color=ff00ff00}}bbb ccc{{/color}}", 50, 0),
              "aaa\n{{color=ff00ff00}}bbb\nccc");
    EXPECT_EQ(wrapTextToWidth(font, "ab|{{color=ff00ff00}}cd", 30, 0), "ab-\n{{color=ff00ff00}}cd");
    EXPECT_EQ(wrapTextToWidth(font, "abc{{color=ff00ff00}}def", 35, 0), "abc\n{{color=ff00ff00}}def");
}

TEST(TextWrap, LongTextLosesNothing)
{
    // 5,000 bytes of words, soft hyphens, underscores and colour tags.
    std::string text;
    const std::vector<std::string> pieces = {"lorem", "ip|sum", "do_lor", "{{color=ff00ff00}}sit{{/color}}",
                                             "amet|con|sec|te|tur", "x"};
    for (size_t i = 0; text.size() < 5000; ++i)
        text += pieces[i % pieces.size()] + (i % 7 == 6 ? "\n" : " ");
    FixedAdvanceFont font;
    int width = 0;
    int height = 0;
    std::string wrapped = wrapTextToWidth(font, text, 300, 0, &width, &height);
    ASSERT_GT(text.size(), 1024u * 4);
    EXPECT_LE(width, 300);

    // The rules consume the used break spaces and every "|"; the colour tags come back.
    TextMarkers markers;
    std::string plainIn = parseColorMarkup(text, 0xFFFFFFFFu, markers);
    std::string plainOut = parseColorMarkup(wrapped, 0xFFFFFFFFu, markers);
    std::string expected;
    for (char c : plainIn)
        if (c != '|' && c != ' ' && c != '_' && c != '\n')
            expected += c;
    std::string got;
    for (char c : withoutBreaks(plainOut))
        if (c != ' ' && c != '_')
            got += c;
    EXPECT_EQ(got, expected);
    EXPECT_EQ(static_cast<size_t>(std::count(wrapped.begin(), wrapped.end(), '{')),
              static_cast<size_t>(std::count(text.begin(), text.end(), '{')));
    // No line is counted after a final line break.
    size_t lines = static_cast<size_t>(std::count(wrapped.begin(), wrapped.end(), '\n')) + (wrapped.back() == '\n' ? 0 : 1);
    EXPECT_EQ(static_cast<size_t>(height), lines * 20);
}

TEST(TextWrap, CutCharactersAtTheEndStayInTheText)
{
    FixedAdvanceFont font;
    // Exact-size heap copies, so a read past the end is caught.
    for (const std::string& text : {std::string("ab\xE2\x82"), std::string("ab\xFC"), std::string("\xF8"),
                                    std::string("a|\xE2"), std::string("\xE2\x82\xAC\xE2")}) {
        std::unique_ptr<char[]> bytes(new char[text.size()]);
        std::copy(text.begin(), text.end(), bytes.get());
        std::string exact(bytes.get(), text.size());
        std::string wrapped = wrapTextToWidth(font, exact, 15, 0);
        EXPECT_EQ(withoutBreaks(wrapped).size(), exact.size() - (exact.find('|') != std::string::npos ? 1 : 0));
        TextRuns runs = layoutTextRuns(font, ofRectangle(0, 0, 15, 100), exact, true, 0xFFFFFFFFu, 0, 0x211);
        EXPECT_FALSE(runs.empty());
        EXPECT_GT(font.getSpanWidth(exact.data(), exact.data() + exact.size(), false), 0.0f);
    }
}

class TextLayoutTest : public ::testing::Test {
protected:
    UiEnvironment env;
    FixedAdvanceFont font;
    DrawRecorder recorder;

    void SetUp() override { ofResetDrawingState(); }
    void TearDown() override { ofResetDrawingState(); }
};

TEST_F(TextLayoutTest, PlacesTheBlockByAlignment)
{
    struct Case {
        float width;
        std::string align;
        float x;
        float y;
    };
    const std::vector<Case> cases = {
        {200, "NW", 0, 0}, {200, "C", 90, 40}, {200, "", 180, 80}, {201, "C", 90, 40}, {201, "Cs", 90.5f, 40},
        {200, "SE", 180, 80}, {200, "N", 90, 0},
    };
    for (const Case& c : cases) {
        TextRuns runs = layoutTextRuns(font, ofRectangle(0, 0, c.width, 100), "ab", false, 0xFFFFFFFFu, 20,
                                       parseAlign(c.align));
        ASSERT_EQ(runs.size(), 1u) << c.align;
        EXPECT_EQ(runs[0].text, "ab");
        EXPECT_FLOAT_EQ(runs[0].x, c.x) << c.align << " " << c.width;
        EXPECT_FLOAT_EQ(runs[0].y, c.y) << c.align << " " << c.width;
    }
    // The rectangle's origin counts; the font's line height comes back whole.
    font.setLineHeight(20.5f);
    TextRuns runs = layoutTextRuns(font, ofRectangle(10, 5, 200, 100), "ab\ncd", false, 0xFFFFFFFFu, 0, 0x211);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].x, 10);
    EXPECT_FLOAT_EQ(runs[1].y, 25);
    EXPECT_FLOAT_EQ(font.getLineHeight(), 20.0f);
}

TEST_F(TextLayoutTest, ColoursFollowTheirCharacters)
{
    TextRuns runs = layoutTextRuns(font, ofRectangle(0, 0, 200, 100), "{{color=ffff0000}}a{{/color}}b", false,
                                   0xFFFFFFFFu, 0, 0x211);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_TRUE(runs[0].colored);
    EXPECT_EQ(runs[0].color, 0xFFFF0000u);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_FALSE(runs[1].colored);
    EXPECT_FLOAT_EQ(runs[1].x, 10);

    // A colour tag right before a wrap break colours the next line, with or
    // without the space that the break used up.
    for (const std::string& text : {std::string("aaa{{color=ff00ff00}} bbb"), std::string("aaa {{color=ff00ff00}}bbb")}) {
        runs = layoutTextRuns(font, ofRectangle(0, 0, 50, 100), text, true, 0xFFFFFFFFu, 0, 0x211);
        ASSERT_EQ(runs.size(), 2u) << text;
        EXPECT_EQ(runs[0].text, "aaa");
        EXPECT_FALSE(runs[0].colored);
        EXPECT_EQ(runs[1].text, "bbb");
        EXPECT_TRUE(runs[1].colored) << text;
        EXPECT_FLOAT_EQ(runs[1].y, 20);
    }

    // No colour stack: two openings and one closing.
    runs = layoutTextRuns(font, ofRectangle(0, 0, 300, 100), "{{color=ffff0000}}a {{color=ff00ff00}}b{{/color}} c",
                          false, 0xFF0000FFu, 0, 0x211);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].color, 0xFFFF0000u);
    EXPECT_EQ(runs[1].color, 0xFF00FF00u);
    EXPECT_EQ(runs[2].color, 0xFF0000FFu);
    EXPECT_FALSE(runs[2].colored);
}

TEST_F(TextLayoutTest, InlineImagesAndMissingOnes)
{
    ImageManager* images = env.application().getImageManager();
    images->addImage("star", std::make_unique<SizedImage>(30, 50, "star"));

    // A line holding only an image advances by 0.8 of its height.
    TextRuns runs = layoutTextRuns(font, ofRectangle(0, 0, 200, 300), "{{img=star}}\nab", false, 0xFFFFFFFFu, 20,
                                   0x211);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].image, "star");
    EXPECT_EQ(runs[0].color, 0u);
    EXPECT_FLOAT_EQ(runs[1].y - runs[0].y, 45);  // 40 of advance; the image sits 5 higher
    EXPECT_FLOAT_EQ(runs[1].y, 40);

    // An image inside a text line is centred on it and moves the text on.
    runs = layoutTextRuns(font, ofRectangle(0, 0, 200, 300), "a{{img=star}}b", false, 0xFFFFFFFFu, 20, 0x211);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FLOAT_EQ(runs[1].x, 10);
    EXPECT_FLOAT_EQ(runs[1].y, -15);
    EXPECT_FLOAT_EQ(runs[2].x, 40);
    EXPECT_EQ(images->getReferenceCount("star"), 0u);

    // Drawing: the image once at its own size, then nothing owed to the cache.
    recorder.clear();
    drawTextRuns(font, runs, 0xFFFFFFFFu, 0);
    std::vector<DrawRecorder::Drawn> drawn = recorder.drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].name, "star");
    EXPECT_EQ(recorder.ofKind(DrawRecorder::Kind::String).size(), 2u);
    EXPECT_EQ(images->getReferenceCount("star"), 0u);

    // An image the cache cannot give takes no room and draws nothing.
    recorder.clear();
    runs = layoutTextRuns(font, ofRectangle(0, 0, 200, 100), "a{{img=missing}}b", false, 0xFFFFFFFFu, 20, 0x211);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FLOAT_EQ(runs[2].x, 10);
    EXPECT_TRUE(recorder.drawn().empty());
    drawTextRuns(font, runs, 0xFFFFFFFFu, 0);
    EXPECT_TRUE(recorder.drawn().empty());
}

TEST_F(TextLayoutTest, DrawsEachRunInItsColourUnderTheTint)
{
    TextRuns runs = layoutTextRuns(font, ofRectangle(0, 0, 200, 100), "{{color=ffff0000}}a{{/color}}b", false,
                                   0xFF0000FFu, 0, 0x211);
    std::vector<DrawRecorder::Op> strings = recorder.ofKind(DrawRecorder::Kind::String);
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0].text, "a");
    EXPECT_FLOAT_EQ(strings[0].values[0], 1.0f);
    EXPECT_FLOAT_EQ(strings[0].values[2], 0.0f);
    EXPECT_FLOAT_EQ(strings[1].values[0], 0.0f);
    EXPECT_FLOAT_EQ(strings[1].values[2], 1.0f);

    // Cached runs take the default colour given at drawing time, under the tint.
    recorder.clear();
    ofPushTint(255, 255, 255, 127);
    drawTextRuns(font, runs, 0xFF00FF00u, 0);
    ofPopTint();
    strings = recorder.ofKind(DrawRecorder::Kind::String);
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_FLOAT_EQ(strings[0].values[0], 1.0f);
    EXPECT_FLOAT_EQ(strings[1].values[1], 1.0f);
    EXPECT_NEAR(strings[1].values[3], 127.0f / 255.0f, 1e-4f);
    // The colour goes back to opaque white after each run.
    std::vector<DrawRecorder::Op> colours = recorder.ofKind(DrawRecorder::Kind::Color);
    ASSERT_FALSE(colours.empty());
    EXPECT_FLOAT_EQ(colours.back().values[0], 1.0f);
    EXPECT_FLOAT_EQ(colours.back().values[1], 1.0f);

    // With a canvas the runs are composed, not drawn.
    recorder.clear();
    PixelCanvas canvas(8, 8);
    layoutTextRuns(font, &canvas, ofRectangle(0, 0, 200, 100), "a{{img=x}}b", false, 0xFFFFFFFFu, 0, 0x211);
    EXPECT_EQ(font.composed, 2);
    EXPECT_TRUE(recorder.ofKind(DrawRecorder::Kind::String).empty());
}

// ---------------------------------------------------------------- measured as drawn, on GL

class TextAsDrawn : public GlSuite<640, 48> {
protected:
    void TearDown() override { ScreenScaler::instance().setPixelScale(1.0f); }

    // The right edge of the ink on the frame, in pixels (0 when there is none).
    static int inkRight()
    {
        std::vector<unsigned char> pixels(640u * 48u * 4u);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 48, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int right = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] != 0)
                right = std::max(right, static_cast<int>((i / 4) % 640) + 1);
        return right;
    }
};

// At pixel scale 2 a character's advance is often half a design unit: a line
// measures what its drawn glyphs cover, and wraps by that.
TEST_F(TextAsDrawn, ALineMeasuresAndWrapsAsItsGlyphsAreDrawn)
{
    ASSERT_TRUE(gl->ok()) << gl->error();
    ScreenScaler::instance().setPixelScale(2.0f);
    const std::vector<std::string> texts = {"Без рекламы", "Options", "Encyclopedia", "Philosophers stone",
                                            "Электричество", "Давление"};
    std::string characters;
    for (const std::string& text : texts)
        characters += text;
    for (float size : {20.0f, 24.0f, 30.0f}) {
        ScalingFont font;
        uniMapper* set = new uniMapper(characters);
        font.setCharset(set);
        set->release();
        font.loadFont(font_test::dejaVuSans(), size, false);
        ASSERT_TRUE(font.isLoaded());
        for (const std::string& text : texts) {
            const std::string where = text + " at " + std::to_string(static_cast<int>(size)) + " px";
            const float x = 4.0f;
            {
                // Mesa keeps thread-local memory from a first draw; the leak
                // check must not count the driver's.
                TEXT_DRIVER_ALLOCATIONS;
                gl->beginFrame();
                drawTextRun(font, 0xFFFFFFFFu, text, x, 2.0f);
            }
            const float drawn = static_cast<float>(inkRight()) / 2.0f - x;
            const float measured = font.getSpanWidth(text.data(), text.data() + text.size(), false);
            EXPECT_NEAR(measured, drawn, 0.5f) << where;

            // The widest line of a wrap counts the same glyphs, with their margins.
            TextWrapMeasure measure;
            wrapTextToWidth(font, text, 1000, 0, nullptr, nullptr, &measure);
            ASSERT_EQ(measure.lineWidths.size(), 1u) << where;
            EXPECT_FLOAT_EQ(measure.lineWidths[0], font.getSpanWidth(text.data(), text.data() + text.size(), true))
                << where;
            // It fits a width as wide as it is drawn, and breaks in one a unit narrower.
            const int fits = static_cast<int>(std::ceil(measured));
            EXPECT_EQ(wrapTextToWidth(font, text, fits, 0).find('\n'), std::string::npos) << where;
            EXPECT_NE(wrapTextToWidth(font, text, fits - 1, 0).find('\n'), std::string::npos) << where;
        }
    }
}
