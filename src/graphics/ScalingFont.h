#pragma once

#include "graphics/ofTrueTypeFont.h"

// A TrueType font whose positions, sizes and metrics are in design units: each
// call scales by the screen scaler's pixel scale, read at every call.
class ScalingFont : public ofTrueTypeFont {
public:
    void setLineHeight(float height);
    float getLineHeight() const;
    void drawString(const std::string& text, float x, float y);
    void drawStringToCanvas(PixelCanvas* canvas, const std::string& text, float x, float y, uint32_t colour);
    ofRectangle getStringBoundingBox(const std::string& text, bool withMargin, float lineHeight, float x,
                                     float y) const;
    float stringWidth(const std::string& text, bool withMargin) const;
    float stringHeight(const std::string& text, bool withMargin, float lineHeight) const;
    float getCharWidth(std::string_view character, std::string_view previous, bool full, bool withMargin) const;
    // The width of the characters from `begin` up to `end`: the advances of all
    // but the last, which counts with its visible extent.
    float getSpanWidth(const char* begin, const char* end, bool withMargin) const;

    void reloadTextures() override;
};
