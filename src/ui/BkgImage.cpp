/*
 * Keeps a background picture scaled over the whole window. Showing the widget, replacing its
 * picture and a resize event each end in fitToScreen, which converts the window to design units
 * and sets the frame anew.
 */
#include "ui/BkgImage.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"

#include <algorithm>

void BkgImage::willAppear()
{
    DynamicImage::willAppear();
    fitToScreen();
    subscribe(kEventScreenResized);
}

void BkgImage::didDisappear()
{
    unsubscribe(kEventScreenResized);
    DynamicImage::didDisappear();
}

void BkgImage::setImage(ScalingImage* image)
{
    DynamicImage::setImage(image);
    fitToScreen();
}

bool BkgImage::onEvent(const Event& event)
{
    if (event.name == kEventScreenResized)
        fitToScreen();
    return false;
}

void BkgImage::fitToScreen()
{
    ScalingImage* image = getImage();
    if (image == nullptr)
        return;
    float iw = image->getWidth();
    float ih = image->getHeight();
    // The negated comparisons also turn away NaN, so the divisions below have positive divisors.
    if (!(iw > 0.0f) || !(ih > 0.0f))
        return;
    const ScreenScaler& scaler = ScreenScaler::instance();
    ofRectangle visible = scaler.screenRectToDesign(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getScreenWidth()),
                                                                static_cast<float>(scaler.getScreenHeight())));
    // The larger ratio covers both directions: a 100 by 50 picture in a 200 by 200 area gives s =
    // max(2, 4) = 4, so it becomes 400 by 200 and starts 100 left of the area.
    float s = std::max(visible.width / iw, visible.height / ih);
    ofRectangle r(0.0f, 0.0f, iw, ih);
    ofRectangle xmlFrame = getXmlFrame();
    if (xmlFrame.width == 0.0f) {
        r.width = iw * s;
        r.x = visible.x + (visible.width - r.width) / 2.0f;
    }
    if (xmlFrame.height == 0.0f) {
        r.height = ih * s;
        r.y = visible.y + (visible.height - r.height) / 2.0f;
    }
    setFrame(r);
}
