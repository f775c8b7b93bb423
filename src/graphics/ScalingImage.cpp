#include "graphics/ScalingImage.h"

#include "graphics/ofDrawSink.h"
#include "ui/ScreenScaler.h"

float ScalingImage::getWidth()
{
    return scale_ * static_cast<float>(pixelWidth_) / ScreenScaler::instance().getPixelScale();
}

float ScalingImage::getHeight()
{
    return scale_ * static_cast<float>(pixelHeight_) / ScreenScaler::instance().getPixelScale();
}

void ScalingImage::drawSubsection(float x, float y, float width, float height, float sx, float sy, float sw,
                                  float sh)
{
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->image(fileName, ofRectangle(x, y, width, height), ofRectangle(sx, sy, sw, sh));
}
