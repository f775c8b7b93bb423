#pragma once

#include "graphics/graphic/Graphic.h"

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
    // Sets the drawing colour to the node's colour.
    static void setNodeColor(const ofColor& color);

    ScalingFont* font_ = nullptr;
    std::string text_;
    float measuredWidth_ = 0.0f;
    float measuredHeight_ = 0.0f;
    bool remeasure_ = true;
};

} // namespace graphic
