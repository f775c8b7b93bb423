#pragma once

#include "types/ofPoint.h"
#include "types/ofRectangle.h"

// Maps window pixels to the design space the layouts are written in:
//   pixel = offset + fitScale × pixelScale × design.
// One process-wide object; main thread only.
class ScreenScaler {
public:
    // The process-wide object, created on first use. Tests may make their own.
    static ScreenScaler& instance();
    ScreenScaler() = default;

    // Sets the window size in pixels and recomputes; every call but the first
    // sends "event_screen_resized", also when the size did not change.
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

    // Drawing in design units: translations and rectangles are multiplied by
    // the pixel scale.
    void translate(float x, float y, float z);
    void drawRect(const ofRectangle& rect);
    // Scissors to a design rectangle (root coordinates), never beyond the
    // active scissor; disableClip switches scissoring off.
    void setClipRect(const ofRectangle& design);
    void disableClip();
    // The same two under the names the drawing code of images and effects uses.
    void beginClip(const ofRectangle& design) { setClipRect(design); }
    void endClip() { disableClip(); }

    ofPoint screenToDesign(const ofPoint& pixels) const;
    ofRectangle screenRectToDesign(const ofRectangle& pixels) const;
    ofRectangle designRectToScreen(const ofRectangle& design) const;

    // Back to the state of a new object (tests).
    void reset();

private:
    void recompute();

    unsigned screenWidth_ = 0;
    unsigned screenHeight_ = 0;
    unsigned designWidth_ = 0;
    unsigned designHeight_ = 0;
    float pixelScale_ = 1.0f;
    float fitScale_ = 1.0f;
    // Where the design area sits in the window (centred both ways).
    unsigned alignment_ = 0x22;
    unsigned offsetX_ = 0;
    unsigned offsetY_ = 0;
    bool firstResize_ = true;
};

// The overlap of two rectangles; (0, 0, 0, 0) when they do not meet. Rectangles
// that only touch give a zero width or height on the shared edge.
ofRectangle intersectRects(const ofRectangle& a, const ofRectangle& b);
