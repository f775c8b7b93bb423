/*
 * Draws one line of text centred on the origin. Its size is measured only on the first draw after
 * a change, since the mark is cleared there.
 */
#include "graphics/graphic/StupidText.h"

#include "graphics/ScalingFont.h"

namespace graphic {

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

} // namespace graphic
