#pragma once

#include "animation/Effector.h"
#include "types/ofRectangle.h"

// A white rectangle over the whole visible window, opaque at the start and
// fading out over the duration. The area is measured at the first apply.
class FlashEffector : public Effector {
public:
    // Delay 0, linear easing.
    explicit FlashEffector(JTime duration);

    void apply(float value) override;
    // White with alpha 255 − progress · 255, then the colour back to opaque white.
    void draw() override;

    float getProgress() const { return progress_; }
    const ofRectangle& getArea() const { return area_; }

private:
    float progress_ = 0.0f;
    // All four negative: not measured yet.
    ofRectangle area_{-1.0f, -1.0f, -1.0f, -1.0f};
};
