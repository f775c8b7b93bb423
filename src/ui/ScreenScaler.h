#pragma once

#include "types/ofPoint.h"
#include "types/ofRectangle.h"

// Maps window pixels to the design space the layouts are written in: a uniform
// fit scale, the pixel scale of the image folder and centred letterbox offsets.
// A pixel p_px and a design point p relate as p_px = offset + fit × pixel × p.
class ScreenScaler {
public:
    static ScreenScaler& instance();

    void setWindowSize(unsigned width, unsigned height);
    void setDesignSize(unsigned width, unsigned height);
    void setPixelScale(float scale);

    unsigned getScreenWidth() const { return screenWidth_; }
    unsigned getScreenHeight() const { return screenHeight_; }
    unsigned getDesignWidth() const { return designWidth_; }
    unsigned getDesignHeight() const { return designHeight_; }
    float getPixelScale() const { return pixelScale_; }
    float getFitScale() const { return fitScale_; }
    unsigned getOffsetX() const { return offsetX_; }
    unsigned getOffsetY() const { return offsetY_; }

    ofPoint screenToDesign(const ofPoint& pixels) const;
    ofRectangle screenRectToDesign(const ofRectangle& pixels) const;
    ofRectangle designRectToScreen(const ofRectangle& design) const;

    // Back to the start-up state (tests).
    void reset();

private:
    void recompute();

    unsigned screenWidth_ = 0;
    unsigned screenHeight_ = 0;
    unsigned designWidth_ = 0;
    unsigned designHeight_ = 0;
    float pixelScale_ = 1.0f;
    float fitScale_ = 1.0f;
    unsigned alignment_ = 0x22;
    unsigned offsetX_ = 0;
    unsigned offsetY_ = 0;
    bool firstResize_ = true;
};
