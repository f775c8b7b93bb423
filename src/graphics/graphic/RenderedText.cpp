/*
 * Measures and draws text nodes centred on their origin. Setting a text only marks it; the next
 * draw measures it and keeps the size for later draws. Wrapped text takes its size from a box
 * instead and passes the drawing to one layout callback shared by all such nodes, so nothing
 * appears until setTextLayout has installed one.
 */
#include "graphics/graphic/RenderedText.h"

#include "core/Rounding.h"
#include "graphics/ScalingFont.h"
#include "graphics/ofGraphics.h"

namespace graphic {

namespace {

void setNodeColor(const ofColor& color)
{
    ofSetColor(truncToInt(color.r), truncToInt(color.g), truncToInt(color.b), truncToInt(color.a));
}

uint32_t packNodeColor(const ofColor& color)
{
    // Masking keeps each channel in its own byte. Alpha 255, red 255, green 128 and blue 0 pack to
    // 0xFFFF8000.
    auto channel = [](float value, int shift) {
        return (static_cast<uint32_t>(truncToInt(value)) & 0xFFu) << shift;
    };
    return channel(color.a, 24) | channel(color.r, 16) | channel(color.g, 8) | channel(color.b, 0);
}

WrappedText::TextLayout& textLayout()
{
    // Built on first use, so it is ready even if setTextLayout is called during static
    // initialisation.
    static WrappedText::TextLayout layout;
    return layout;
}

} // namespace

void WrappedText::setTextLayout(TextLayout layout)
{
    textLayout() = std::move(layout);
}

int BaseRenderedText::getWidth() const
{
    // Measured afresh on every call; drawing uses the stored size instead.
    return font_ != nullptr ? truncToInt(font_->stringWidth(text_, true)) : 0;
}

int BaseRenderedText::getHeight() const
{
    return font_ != nullptr ? truncToInt(font_->stringHeight(text_, true, 0.0f)) : 0;
}

void BaseRenderedText::setText(const std::string& text)
{
    text_ = text;
    remeasure_ = true;
}

void StupidText::drawSelf()
{
    if (remeasure_) {
        remeasure_ = false;
        measuredWidth_ = font_ != nullptr ? static_cast<float>(getWidth()) : 0.0f;
        measuredHeight_ = font_ != nullptr ? static_cast<float>(getHeight()) : 0.0f;
    }
    setNodeColor(color_);
    if (font_ != nullptr)
        font_->drawString(text_, -measuredWidth_ / 2.0f, -measuredHeight_ / 2.0f);
}

// Without a font the line height is -1, which drawSelf passes on as 0.
WrappedText::WrappedText(ScalingFont* font, const std::string& text)
    : StupidText(font, text), lineHeight_(font != nullptr ? font->getLineHeight() : -1.0f)
{
}

int WrappedText::getWidth() const
{
    return truncToInt(boxWidth_);
}

int WrappedText::getHeight() const
{
    return truncToInt(boxHeight_);
}

void WrappedText::setBoxSize(float width, float height)
{
    boxWidth_ = width;
    boxHeight_ = height;
    // The draw size is set here directly and auto size goes off, so a box width of 80.5 is centred
    // as 80.5 and not as the truncated 80.
    measuredWidth_ = width;
    measuredHeight_ = height;
    autoSize_ = false;
}

void WrappedText::drawSelf()
{
    // With auto size off the mark stays set, so the size is taken from the box again if auto size
    // is switched back on.
    if (remeasure_ && autoSize_) {
        remeasure_ = false;
        measuredWidth_ = font_ != nullptr ? static_cast<float>(getWidth()) : 0.0f;
        measuredHeight_ = font_ != nullptr ? static_cast<float>(getHeight()) : 0.0f;
    }
    setNodeColor(color_);
    if (font_ == nullptr)
        return;
    const ofRectangle box(-measuredWidth_ / 2.0f, -measuredHeight_ / 2.0f, measuredWidth_, measuredHeight_);
    const int lineHeight = lineHeight_ > 0.0f ? truncToInt(lineHeight_) : 0;
    if (const TextLayout& layout = textLayout())
        layout(*font_, box, text_, packNodeColor(color_), lineHeight);
}

} // namespace graphic
