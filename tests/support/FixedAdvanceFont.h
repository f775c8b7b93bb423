#pragma once

// A font of fixed metrics for text layout tests: every character advances and
// extends 10 units, there is no kerning and no glyph margin, the line height
// is 20 unless set, and a text's box is its widest line by its line count times
// the line height. Drawing reports the text to the drawing layer's observer
// (a DrawRecorder) and draws nothing; composing into a canvas is counted.
#include "graphics/ScalingFont.h"
#include "core/Utf8.h"

#include <algorithm>
#include <string>
#include <string_view>

class FixedAdvanceFont : public ScalingFont {
public:
    static constexpr float kAdvance = 10.0f;

    void setLineHeight(float height) override { lineHeight_ = height; }
    float getLineHeight() const override { return lineHeight_; }
    void drawString(const std::string& text, float x, float y) override
    {
        ++draws;
        reportString(text, x, y);
    }
    void drawStringToCanvas(PixelCanvas*, const std::string&, float, float, uint32_t) override { ++composed; }
    ofRectangle getStringBoundingBox(const std::string& text, bool, float lineHeight, float x, float y) const override
    {
        if (text.empty())
            return ofRectangle(x, y, 0.0f, 0.0f);
        float height = lineHeight != 0.0f ? lineHeight : lineHeight_;
        return ofRectangle(x, y, widestLine(text) * kAdvance, static_cast<float>(lineCount(text)) * height);
    }
    float stringWidth(const std::string& text, bool) const override { return widestLine(text) * kAdvance; }
    float stringHeight(const std::string& text, bool withMargin, float lineHeight) const override
    {
        return getStringBoundingBox(text, withMargin, lineHeight, 0.0f, 0.0f).height;
    }
    float getCharWidth(std::string_view character, std::string_view, bool, bool) const override
    {
        return character.empty() ? 1.0f : kAdvance;
    }

    // The characters of the longest line.
    static float widestLine(const std::string& text)
    {
        size_t widest = 0;
        size_t current = 0;
        for (size_t i = 0; i < text.size();) {
            if (text[i] == '\n') {
                current = 0;
                ++i;
                continue;
            }
            i += utf8StepLength(static_cast<unsigned char>(text[i]), text.size() - i);
            widest = std::max(widest, ++current);
        }
        return static_cast<float>(widest);
    }
    static size_t lineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1; }

    int draws = 0;
    int composed = 0;

private:
    float lineHeight_ = 20.0f;
};
