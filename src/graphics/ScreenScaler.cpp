/*
 * Maps between a fixed design area and the window. Window size, design size and pixel scale feed
 * recompute, which finds the scale that fits the whole design without distortion and the offsets
 * that align it. The conversions multiply by fit scale and pixel scale and add the offsets, or
 * undo that, so they need both sizes set first. translate and drawRect apply the pixel scale
 * alone.
 */
#include "graphics/ScreenScaler.h"

#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/XmlUtils.h"
#include "graphics/ofGraphics.h"

#include <algorithm>

ScreenScaler& ScreenScaler::instance()
{
    // Allocated once and never deleted, so it stays usable while other statics are destroyed at
    // exit.
    static ScreenScaler* scaler = new ScreenScaler;
    return *scaler;
}

void ScreenScaler::reset()
{
    *this = ScreenScaler();
}

void ScreenScaler::setWindowSize(unsigned width, unsigned height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    // Must come before the event, so that listeners read the new scale and offsets.
    recompute();
    // The first size only sets the window up and is not announced; later calls send the event even
    // if the size is the same.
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
    // Avoids dividing by zero; until a design size is known, the earlier scale and offsets stay.
    if (designWidth_ == 0 || designHeight_ == 0)
        return;
    // The smaller ratio makes both sides fit. A 1000 × 600 window over a 400 × 300 design gives
    // 2.5 and 2, so 2; at pixel scale 2 the fit scale is 1, since drawing multiplies the pixel
    // scale back in.
    fitScale_ = std::min(static_cast<float>(screenWidth_) / static_cast<float>(designWidth_),
                         static_cast<float>(screenHeight_) / static_cast<float>(designHeight_)) /
                pixelScale_;
    // In that example the design covers 800 × 600 pixels.
    auto scaledWidth = static_cast<long>(pixelScale_ * (static_cast<float>(designWidth_) * fitScale_));
    auto scaledHeight = static_cast<long>(pixelScale_ * (static_cast<float>(designHeight_) * fitScale_));
    // Shares out the leftover space: of 200 spare pixels the offset takes 0 at the low side, 200
    // at the high side and 100 in the centre.
    auto place = [](unsigned part, unsigned low, unsigned high, long screen, long scaled) -> unsigned {
        long offset;
        if (part == high)
            offset = screen - scaled;
        else if (part == low)
            offset = 0;
        else
            offset = (screen - scaled) / 2;
        // A negative offset would wrap to a huge number when cast to unsigned, so it is held at 0.
        return static_cast<unsigned>(std::max(0L, offset));
    };
    offsetX_ = place(alignHorizontal(alignment_), kAlignWest, kAlignEast, screenWidth_, scaledWidth);
    offsetY_ = place(alignVertical(alignment_), kAlignNorth, kAlignSouth, screenHeight_, scaledHeight);
}

void ScreenScaler::translate(float x, float y, float z)
{
    ofTranslate(x * pixelScale_, y * pixelScale_, z);
}

void ScreenScaler::drawRect(const ofRectangle& rect)
{
    ofRect(rect.x * pixelScale_, rect.y * pixelScale_, rect.width * pixelScale_, rect.height * pixelScale_);
}

void ScreenScaler::setClipRect(const ofRectangle& design)
{
    ofRectangle pixels = designRectToScreen(design);
    ofRectangle active;
    // A clip set inside another can only narrow it, never reach outside.
    if (ofGetClipRect(active))
        pixels = intersectRects(pixels, active);
    ofEnableClip(pixels, static_cast<float>(screenHeight_));
}

void ScreenScaler::disableClip()
{
    ofDisableClip();
}

ofPoint ScreenScaler::screenToDesign(const ofPoint& pixels) const
{
    // Undoes designRectToScreen: pixel 300 with offset 100 and a combined scale of 2 is design
    // 100.
    return ofPoint((pixels.x - static_cast<float>(offsetX_)) / fitScale_ / pixelScale_,
                   (pixels.y - static_cast<float>(offsetY_)) / fitScale_ / pixelScale_, 0.0f);
}

ofRectangle ScreenScaler::screenRectToDesign(const ofRectangle& pixels) const
{
    ofPoint origin = screenToDesign(ofPoint(pixels.x, pixels.y));
    // Sizes are scaled but not shifted; the offset belongs to the origin alone.
    return ofRectangle(origin.x, origin.y, pixels.width / fitScale_ / pixelScale_,
                       pixels.height / fitScale_ / pixelScale_);
}

ofRectangle ScreenScaler::designRectToScreen(const ofRectangle& design) const
{
    float factor = fitScale_ * pixelScale_;
    return ofRectangle(design.x * factor + static_cast<float>(offsetX_),
                       design.y * factor + static_cast<float>(offsetY_), design.width * factor,
                       design.height * factor);
}

ofRectangle intersectRects(const ofRectangle& a, const ofRectangle& b)
{
    float left = std::max(a.x, b.x);
    float top = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width);
    float bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch count as meeting: spans 0..10 and 10..20 give width 0 at 10.
    // Separate ones give a default rectangle.
    if (left <= right && top <= bottom)
        return ofRectangle(left, top, right - left, bottom - top);
    return ofRectangle();
}
