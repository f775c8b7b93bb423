/*
 * Places and measures text in design units on top of ofTrueTypeFont, which works in pixels.
 * Lengths are multiplied by the pixel scale on the way in and divided by it on the way out. The
 * base class keeps the line height in pixels, so reloadTextures has to carry it over separately.
 */
#include "graphics/ScalingFont.h"

#include "core/Utf8.h"
#include "graphics/ofGraphics.h"
#include "graphics/ScreenScaler.h"
#include "utils/ofUtils.h"

namespace scaling_font_detail {

float pixelScale()
{
    return ScreenScaler::instance().getPixelScale();
}

} // namespace scaling_font_detail

void ScalingFont::setLineHeight(float height)
{
    // Stored in pixels: 20 design units at pixel scale 1.5 are kept as 30.
    ofTrueTypeFont::setLineHeight(scaling_font_detail::pixelScale() * height);
}

float ScalingFont::getLineHeight() const
{
    return ofTrueTypeFont::getLineHeight() / scaling_font_detail::pixelScale();
}

void ScalingFont::reportString(const std::string& text, float x, float y)
{
    ofDrawSink* sink = ofGetDrawSink();
    if (sink == nullptr)
        return;
    ofStyle style = ofGetStyle();
    // Colour channels go from 0..255 to 0..1 and are then tinted: 51 with tint 0.5 is reported as
    // 0.1.
    sink->string(text, x, y, style.color.r / 255.0f * style.tint.r, style.color.g / 255.0f * style.tint.g,
                 style.color.b / 255.0f * style.tint.b, style.color.a / 255.0f * style.tint.a);
}

void ScalingFont::drawString(const std::string& text, float x, float y)
{
    // Reported before scaling, so the observer gets design units.
    reportString(text, x, y);
    float ps = scaling_font_detail::pixelScale();
    ofTrueTypeFont::drawString(text, ps * x, ps * y);
}

void ScalingFont::drawStringToCanvas(PixelCanvas* canvas, const std::string& text, float x, float y, uint32_t colour)
{
    float ps = scaling_font_detail::pixelScale();
    ofTrueTypeFont::drawStringToCanvas(canvas, text, static_cast<int>(x * ps), static_cast<int>(y * ps), colour);
}

ofRectangle ScalingFont::getStringBoundingBox(const std::string& text, bool withMargin, float lineHeight, float x,
                                              float y) const
{
    float ps = scaling_font_detail::pixelScale();
    // The line height is cut to whole pixels: 12.5 at pixel scale 1.5 is 18.75, passed as 18.
    ofRectangle box = ofTrueTypeFont::getStringBoundingBox(text, withMargin, static_cast<int>(lineHeight * ps),
                                                           ps * x, ps * y);
    return ofRectangle(box.x / ps, box.y / ps, box.width / ps, box.height / ps);
}

float ScalingFont::stringWidth(const std::string& text, bool withMargin) const
{
    return ofTrueTypeFont::stringWidth(text, withMargin) / scaling_font_detail::pixelScale();
}

float ScalingFont::stringHeight(const std::string& text, bool withMargin, float lineHeight) const
{
    float ps = scaling_font_detail::pixelScale();
    return ofTrueTypeFont::stringHeight(text, withMargin, static_cast<int>(lineHeight * ps)) / ps;
}

float ScalingFont::getCharWidth(std::string_view character, std::string_view previous, bool full,
                                bool withMargin) const
{
    return ofTrueTypeFont::getCharWidth(character, previous, full, withMargin) / scaling_font_detail::pixelScale();
}

float ScalingFont::getSpanWidth(const char* begin, const char* end, bool withMargin) const
{
    // Besides giving empty spans width 0, this guarantees that the first byte read in the loop
    // exists.
    if (begin == nullptr || end == nullptr || begin >= end)
        return 0.0f;
    float sum = 0.0f;
    const char* previous = nullptr;
    const char* current = begin;
    // Each view runs from its character to the end of the span, not just over that character. The
    // null start used before the first character gives an empty view.
    auto view = [end](const char* from) {
        return from == nullptr ? std::string_view() : std::string_view(from, static_cast<size_t>(end - from));
    };
    while (true) {
        const char* next =
            current + utf8StepLength(static_cast<unsigned char>(*current), static_cast<size_t>(end - current));
        // Reaching the end means current is the last character; it is left out of the sum and
        // measured after the loop.
        if (next >= end)
            break;
        // getCharWidth already answers in design units, so the sum needs no further scaling.
        sum += getCharWidth(view(current), view(previous), false, withMargin);
        previous = current;
        current = next;
    }
    // For "abc" the result is the advances of a and b plus the full extent of c.
    return sum + getCharWidth(view(current), view(previous), true, withMargin);
}

void ScalingFont::reloadTextures()
{
    // The base version is called by name to get pixels; the override would already have divided by
    // the scale.
    float lineHeight = ofTrueTypeFont::getLineHeight();
    float oldScale = scaling_font_detail::pixelScale();
    ofLog(OF_LOG_ERROR, "Reloading font: loading %s of size %f", getPath().c_str(), static_cast<double>(getSize()));
    ofTrueTypeFont::reloadTextures();
    // Restores the line height through design units: 30 pixels at scale 1.5 are 20, which become
    // 40 if the scale reads 2 after the reload.
    ofTrueTypeFont::setLineHeight(lineHeight / oldScale * scaling_font_detail::pixelScale());
}
