#include "graphics/ScalingImage.h"

#include "ui/ScreenScaler.h"

float ScalingImage::getWidth()
{
    return scale_ * static_cast<float>(pixelWidth_) / ScreenScaler::instance().getPixelScale();
}

float ScalingImage::getHeight()
{
    return scale_ * static_cast<float>(pixelHeight_) / ScreenScaler::instance().getPixelScale();
}

void ScalingImage::drawSubsection(float, float, float, float, float, float, float, float) {}
