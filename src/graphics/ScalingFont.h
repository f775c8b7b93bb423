#pragma once

#include "graphics/ofTrueTypeFont.h"

// A TrueType font whose positions, sizes and metrics are in design units: each
// call scales by the screen scaler's pixel scale, read at every call. The
// metric and drawing operations the text engine uses are virtual, so tests can
// lay text out with fonts of fixed metrics.
class ScalingFont : public ofTrueTypeFont {
public:
    virtual void setLineHeight(float height);
    virtual float getLineHeight() const;
    // Reports the text to the drawing layer's observer (with the colour as
    // sent), then draws it.
    virtual void drawString(const std::string& text, float x, float y);
    virtual void drawStringToCanvas(PixelCanvas* canvas, const std::string& text, float x, float y,
                                    uint32_t colour);
    virtual ofRectangle getStringBoundingBox(const std::string& text, bool withMargin, float lineHeight, float x,
                                             float y) const;
    virtual float stringWidth(const std::string& text, bool withMargin) const;
    virtual float stringHeight(const std::string& text, bool withMargin, float lineHeight) const;
    virtual float getCharWidth(std::string_view character, std::string_view previous, bool full,
                               bool withMargin) const;
    // The width of the characters from `begin` up to `end`: the advances of all
    // but the last, which counts with its visible extent. A character never
    // takes more bytes than remain before `end`.
    float getSpanWidth(const char* begin, const char* end, bool withMargin) const;

protected:
    // Tells the drawing layer's observer, if any, that a text is drawn at a
    // position in design units with the current colour and tint.
    static void reportString(const std::string& text, float x, float y);

    void reloadTextures() override;
};
