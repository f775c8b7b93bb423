#pragma once

#include "graphics/graphic/Graphic.h"

#include "types/ofRectangle.h"

#include <cstdint>
#include <functional>
#include <string>

class ScalingFont;

namespace graphic {

// A text in a font (not owned), measured lazily at its first draw after a change.
class BaseRenderedText : public Graphic {
public:
    BaseRenderedText(ScalingFont* font, const std::string& text) : font_(font), text_(text) {}

    int getWidth() const override;
    int getHeight() const override;
    virtual void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    ScalingFont* getFont() const { return font_; }
    float getMeasuredWidth() const { return measuredWidth_; }
    float getMeasuredHeight() const { return measuredHeight_; }

protected:
    ScalingFont* font_ = nullptr;
    std::string text_;
    float measuredWidth_ = 0.0f;
    float measuredHeight_ = 0.0f;
    bool remeasure_ = true;
};

// One line, centred on the node's origin.
class StupidText : public BaseRenderedText {
public:
    using BaseRenderedText::BaseRenderedText;
    void drawSelf() override;
};

class RenderedText : public StupidText {
public:
    using StupidText::StupidText;
};

// Text word-wrapped into a box the owner sizes, centred both ways.
class WrappedText : public StupidText {
public:
    WrappedText(ScalingFont* font, const std::string& text);

    int getWidth() const override;
    int getHeight() const override;
    void drawSelf() override;

    // Sets the box and switches auto size off.
    void setBoxSize(float width, float height);
    void setLineHeight(float height) { lineHeight_ = height; }
    float getLineHeight() const { return lineHeight_; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

    // Lays the text out word-wrapped in the box and draws it: font, box, text,
    // colour 0xAARRGGBB, line height (0: the font's). The widget toolkit
    // installs its label layout here; without one nothing is drawn.
    using TextLayout = std::function<void(ScalingFont&, const ofRectangle&, const std::string&, uint32_t, int)>;
    static void setTextLayout(TextLayout layout);

private:
    float boxWidth_ = 0.0f;
    float boxHeight_ = 0.0f;
    float lineHeight_ = -1.0f;
    bool autoSize_ = true;
};

} // namespace graphic
