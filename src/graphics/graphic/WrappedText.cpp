/*
 * Draws text wrapped into a box centred on the node's origin. The box comes from setBoxSize, not
 * from the text, and the layout itself is left to the program's service hook. This class supplies
 * the box, the packed colour and the line height.
 */
#include "graphics/graphic/WrappedText.h"

#include "core/Rounding.h"
#include "core/ServiceHooks.h"
#include "graphics/ScalingFont.h"
#include "types/ofRectangle.h"

#include <cstdint>

namespace graphic {

namespace {

uint32_t packNodeColor(const ofColor& color)
{
    // The mask stops a value above 255 from spilling into the next channel: 256 becomes 0.
    auto channel = [](float value, int shift) {
        return (static_cast<uint32_t>(truncToInt(value)) & 0xFFu) << shift;
    };
    return channel(color.a, 24) | channel(color.r, 16) | channel(color.g, 8) | channel(color.b, 0);
}

} // namespace

WrappedText::WrappedText(ScalingFont* font, const std::string& text)
    : StupidText(font, text), lineHeight_(font != nullptr ? font->getLineHeight() : -1.0f)
{
}

int WrappedText::getWidth() const
{
    // Reports the box, so changing the text does not change the node's size.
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
    // Written here because drawSelf no longer measures once auto size is off; the fractions
    // survive, while getWidth would cut them.
    measuredWidth_ = width;
    measuredHeight_ = height;
    autoSize_ = false;
}

void WrappedText::drawSelf()
{
    // The mark is cleared only when it is acted on, so switching auto size back on later still
    // refreshes the size from the box.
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
    // Laid out word-wrapped and drawn by the program (colour 0xAARRGGBB, line
    // height 0: the font's); nothing is drawn without one.
    if (const ServiceHooks* hooks = ServiceHooks::instance())
        hooks->drawWrappedText(*font_, box, text_, packNodeColor(color_), lineHeight);
}

} // namespace graphic
