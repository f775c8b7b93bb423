#pragma once

#include "graphics/graphic/StupidText.h"

#include <string>

class ScalingFont;

namespace graphic {

// Text word-wrapped into a box the owner sizes, centred both ways.
class WrappedText : public StupidText {
public:
    WrappedText(ScalingFont* font, const std::string& text);

    int getWidth() const override;
    int getHeight() const override;
    void drawSelf() override;

    // Sets the box and switches auto size off.
    void setBoxSize(float width, float height);
    void setLineHeight(float height) { lineHeight_ = height; }
    float getLineHeight() const { return lineHeight_; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

private:
    float boxWidth_ = 0.0f;
    float boxHeight_ = 0.0f;
    float lineHeight_ = -1.0f;
    bool autoSize_ = true;
};

} // namespace graphic
