/*
 * Keeps the latest progress in apply and turns it into the alpha of a white rectangle in draw.
 */
#include "animation/FlashEffector.h"

#include "animation/VisibleArea.h"
#include "graphics/ofGraphics.h"
#include "graphics/ScreenScaler.h"

FlashEffector::FlashEffector(JTime duration) : Effector(JTime::zero, duration) {}

void FlashEffector::apply(float value)
{
    progress_ = value;
    if (area_.x < 0.0f && area_.y < 0.0f && area_.width < 0.0f && area_.height < 0.0f)
        area_ = visibleDesignArea();
    if (getLocalTime() >= getDuration())
        setFinished(true);
}

void FlashEffector::draw()
{
    // The cast cuts the fraction off: progress 0.5 gives 127.5, hence alpha 127.
    ofSetColor(255, 255, 255, static_cast<int>(255.0f - progress_ * 255.0f));
    ScreenScaler::instance().drawRect(area_);
    ofSetHexColor(0xFFFFFFFFu);
}
