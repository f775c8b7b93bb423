/*
 * Keeps the mapping between window pixels and design units. Each setter stores its input and calls
 * recompute, which derives the fit scale and offsets that the conversion methods read. Changes of
 * window size after the first are also announced by an event.
 */
#include "ui/ScreenScaler.h"

#include "core/EventDispatcher.h"
#include "core/EventNames.h"

#include <algorithm>

namespace {

// Places the scaled area on one axis: screen 1000 and scaled 800 give 0 for near, 200 for far and
// 100 otherwise. The scaled size must not exceed the screen, as the subtraction is unsigned.
unsigned scalerOffset(unsigned part, unsigned near, unsigned far, unsigned screen, unsigned scaled)
{
    if (part == far)
        return screen - scaled;
    if (part == near)
        return 0;
    return (screen - scaled) / 2;
}

} // namespace

ScreenScaler& ScreenScaler::instance()
{
    static ScreenScaler scaler;
    return scaler;
}

void ScreenScaler::reset()
{
    *this = ScreenScaler();
}

void ScreenScaler::setWindowSize(unsigned width, unsigned height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    recompute();
    // The first size is the initial setup, not a resize, so no event is sent.
    if (firstResize_) {
        firstResize_ = false;
        return;
    }
    sendNamedEvent(kEventScreenResized, EventValue(this));
}

void ScreenScaler::setDesignSize(unsigned width, unsigned height)
{
    designWidth_ = width;
    designHeight_ = height;
    recompute();
}

void ScreenScaler::setPixelScale(float scale)
{
    if (scale == pixelScale_)
        return;
    pixelScale_ = scale;
    recompute();
}

void ScreenScaler::recompute()
{
    // Without a design size there is nothing to divide by; the previous scale and offsets stay.
    if (designWidth_ == 0 || designHeight_ == 0)
        return;
    // The smaller ratio makes both sides fit. Screen 1920x1080, design 960x640 and pixel scale 2
    // give 1.6875 / 2 = 0.84375; the scaled width is 1620, so offsetX_ is 150 and offsetY_ 0.
    fitScale_ = std::min(static_cast<float>(screenWidth_) / static_cast<float>(designWidth_),
                         static_cast<float>(screenHeight_) / static_cast<float>(designHeight_)) /
                pixelScale_;
    unsigned scaledWidth = static_cast<unsigned>(pixelScale_ * (static_cast<float>(designWidth_) * fitScale_));
    unsigned scaledHeight = static_cast<unsigned>(pixelScale_ * (static_cast<float>(designHeight_) * fitScale_));
    offsetX_ = scalerOffset(alignment_ & 0x0F, 0x1, 0x3, screenWidth_, scaledWidth);
    offsetY_ = scalerOffset(alignment_ & 0xF0, 0x10, 0x30, screenHeight_, scaledHeight);
}

ofPoint ScreenScaler::screenToDesign(const ofPoint& p) const
{
    return ofPoint((p.x - static_cast<float>(offsetX_)) / fitScale_ / pixelScale_,
                   (p.y - static_cast<float>(offsetY_)) / fitScale_ / pixelScale_, 0.0f);
}

ofRectangle ScreenScaler::screenRectToDesign(const ofRectangle& r) const
{
    ofPoint origin = screenToDesign(ofPoint(r.x, r.y));
    // Sizes are scaled but not shifted; the offset applies to the origin alone.
    return ofRectangle(origin.x, origin.y, r.width / fitScale_ / pixelScale_, r.height / fitScale_ / pixelScale_);
}

ofRectangle ScreenScaler::designRectToScreen(const ofRectangle& r) const
{
    float k = fitScale_ * pixelScale_;
    return ofRectangle(r.x * k + static_cast<float>(offsetX_), r.y * k + static_cast<float>(offsetY_), r.width * k,
                       r.height * k);
}
