#pragma once

#include "core/EventListener.h"
#include "ui/DynamicImage.h"

// A full-window background (layout tag "BkgImage"): it sizes itself to cover
// the whole window, letterbox bands included, keeping the picture's aspect,
// and refits when the window size changes while it is shown.
class BkgImage : public DynamicImage, public EventListener {
public:
    using DynamicImage::DynamicImage;

    void willAppear() override;
    void didDisappear() override;
    void setImage(ScalingImage* image) override;
    bool onEvent(const Event& event) override;

    // Covers the window with the picture, centred; a dimension given in XML
    // keeps the picture's own size at origin 0. Nothing without a picture.
    void fitToScreen();
};
