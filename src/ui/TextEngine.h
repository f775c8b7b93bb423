#pragma once

// The text engine every widget text goes through: the colour and inline-image
// markup ("{{color=AARRGGBB}}", "{{/color}}", "{{img=NAME}}"), word wrap at
// spaces, underscores and soft-hyphen marks ("|"), placement in a rectangle by
// an alignment code, and drawing with a ScalingFont. Positions and sizes are
// design units; texts are UTF-8 and positions count bytes. Every call works in
// its own buffers, so texts of any length wrap, and calls on different threads
// do not meet (drawing stays on the main thread).

#include "types/ofRectangle.h"

#include <cstdint>
#include <string>
#include <vector>

class PixelCanvas;
class ScalingFont;

// One markup tag found in a text.
struct TextMarker {
    enum class Kind : uint8_t { OpenColor, CloseColor, Image };

    // Byte position in the text without tags: the tag takes effect before the
    // character there.
    uint64_t position = 0;
    // The colour that starts here (the caller's default for a closing tag); 0
    // for an image.
    uint32_t color = 0;
    // The image name of an image tag; empty for colour markers.
    std::string image;
    Kind kind = Kind::OpenColor;
};

// One laid-out piece of text or one inline image.
struct TextRun {
    float x = 0.0f;
    float y = 0.0f;
    // The colour the text had when laid out (0 for an image).
    uint32_t color = 0;
    // The colour differs from the layout's default: drawn in its own colour,
    // otherwise in the default colour given to drawTextRuns.
    bool colored = false;
    std::string text;
    std::string image;
};

using TextMarkers = std::vector<TextMarker>;
using TextRuns = std::vector<TextRun>;

// What a wrap measured: the width of every line as it is drawn (with glyph
// margins, 0 for an empty one) and the breaks it had to make inside a word (a
// word, or a character, wider than the width, with no slash or hyphen to break
// after).
struct TextWrapMeasure {
    std::vector<float> lineWidths;
    int brokenWords = 0;
};

// The text with every tag removed, and its markers in text order: colour tags
// and image tags with a name. Unknown and unparsable tags vanish; an
// unterminated "{{" and everything after it stay as they are.
std::string parseTextMarkup(const std::string& text, uint32_t defaultColor, TextMarkers& markers);
// The same with image tags dropped like unknown ones.
std::string parseColorMarkup(const std::string& text, uint32_t defaultColor, TextMarkers& markers);

// The text wrapped to the width (line height 0: the font's, cut to a whole
// number), with its colour markup written back. Breaks at spaces and
// underscores (used up by the break), at "|" marks (written as "-" when the
// line breaks there, dropped otherwise); a word too long for the line breaks
// after its last slash or hyphen that fits, else before its first character
// that does not fit; a character wider than the width stays alone on its
// line. A line fits while it measures as drawn, at most the width: the
// advances of its characters, unrounded, and the visible extent of the last.
// The outputs, when given, receive the widest line (with glyph margins, cut to
// a whole number) and the height of all lines, and `measure` the lines' widths and the breaks
// inside words. A width below 1 returns the text unchanged and leaves the
// outputs alone.
std::string wrapTextToWidth(ScalingFont& font, const std::string& text, int width, int lineHeight,
                            int* outWidth = nullptr, int* outHeight = nullptr, TextWrapMeasure* measure = nullptr);

// Where a block of text of the size lands in the rectangle under an alignment
// code of parseAlign, as layoutTextRuns places it (unsnapped).
ofRectangle alignedTextBlock(const ofRectangle& rect, float width, float height, unsigned align);

// Lays the text out in the rectangle and draws it once to the screen; returns
// the runs so a caller can draw them again with drawTextRuns. `wrap` wraps to
// the rectangle's width; `lineHeight` 0 takes the font's; `align` is a code of
// parseAlign. The font's line height is left a whole number.
TextRuns layoutTextRuns(ScalingFont& font, const ofRectangle& rect, const std::string& text, bool wrap,
                        uint32_t defaultColor, int lineHeight, unsigned align);
// The same, composing the text runs into a pixel canvas instead when one is
// given (inline images are not composed); a null canvas draws to the screen.
TextRuns layoutTextRuns(ScalingFont& font, PixelCanvas* canvas, const ofRectangle& rect, const std::string& text,
                        bool wrap, uint32_t defaultColor, int lineHeight, unsigned align);

// Draws runs: images from the image cache at their own size (an image the
// cache cannot give is skipped), texts in their own colour when `colored`,
// else in the default colour. `lineHeight` 0 keeps the font's.
void drawTextRuns(ScalingFont& font, const TextRuns& runs, uint32_t defaultColor, int lineHeight);
// Sets the colour (under the current tint), draws the text at the position and
// sets the colour back to opaque white.
void drawTextRun(ScalingFont& font, uint32_t color, const std::string& text, float x, float y);
// Removes the image runs.
void removeImageRuns(TextRuns& runs);
