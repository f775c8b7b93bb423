#pragma once

#include "types/ofRectangle.h"

#include <string>

// Blend modes as the drawing layer reports them.
enum ofBlendMode {
    OF_BLENDMODE_DISABLED = 0,
    OF_BLENDMODE_ALPHA = 1,
    OF_BLENDMODE_ADD = 2,
};

// An observer of the drawing layer: when one is installed, every drawing
// operation is reported to it in call order, besides being drawn. The program
// installs none; tests record frames with it, with or without a GL context.
class ofDrawSink {
public:
    virtual ~ofDrawSink() = default;

    // The matrix stack, as the operations are called.
    virtual void pushMatrix() {}
    virtual void popMatrix() {}
    virtual void translate(float, float, float) {}
    virtual void scale(float, float, float) {}
    virtual void rotate(float /*degrees*/, float, float, float) {}
    virtual void multMatrix(const float* /*column-major 4 × 4*/) {}
    // The tint after the push or pop, factors 0..1.
    virtual void pushTint(float, float, float, float) {}
    virtual void popTint(float, float, float, float) {}
    // A colour as it is sent (multiplied by the tint), components 0..1.
    virtual void color(float, float, float, float) {}
    virtual void blendMode(ofBlendMode) {}
    // Scissor rectangles in window pixels, y downwards from the top.
    virtual void enableClip(const ofRectangle&, float /*screenHeight*/) {}
    virtual void disableClip() {}
    virtual void pushClip() {}
    // The state the pop restored.
    virtual void popClip(bool /*active*/, const ofRectangle&) {}
    virtual void rect(float, float, float, float) {}
    // A picture drawn by name: destination in design units, source in the
    // picture's units (a negative extent mirrors).
    virtual void image(const std::string&, const ofRectangle& /*destination*/, const ofRectangle& /*source*/) {}
    // A text drawn at a position in design units with the colour as sent.
    virtual void string(const std::string&, float, float, float, float, float, float) {}
};

// Installs the observer (null removes it); returns the one it replaces.
ofDrawSink* ofSetDrawSink(ofDrawSink* sink);
// The installed observer, or null.
ofDrawSink* ofGetDrawSink();
