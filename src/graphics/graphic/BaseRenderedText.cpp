/*
 * Measures a text through its font and reports size 0 when there is no font.
 */
#include "graphics/graphic/BaseRenderedText.h"

#include "core/Rounding.h"
#include "graphics/ScalingFont.h"
#include "graphics/ofGraphics.h"

namespace graphic {

void BaseRenderedText::setNodeColor(const ofColor& color)
{
    ofSetColor(truncToInt(color.r), truncToInt(color.g), truncToInt(color.b), truncToInt(color.a));
}

int BaseRenderedText::getWidth() const
{
    return font_ != nullptr ? truncToInt(font_->stringWidth(text_, true)) : 0;
}

int BaseRenderedText::getHeight() const
{
    return font_ != nullptr ? truncToInt(font_->stringHeight(text_, true, 0.0f)) : 0;
}

void BaseRenderedText::setText(const std::string& text)
{
    text_ = text;
    // Only marks the stored measurements as stale; getWidth and getHeight ask the font on each
    // call and do not use them.
    remeasure_ = true;
}

} // namespace graphic
