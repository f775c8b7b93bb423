#pragma once

// Something that draws itself at a position, with an anchor.
class ofBaseDraws {
public:
    virtual ~ofBaseDraws() = default;
    virtual void draw(float x, float y) = 0;
    virtual void draw(float x, float y, float width, float height) = 0;
    virtual float getHeight() = 0;
    virtual float getWidth() = 0;
    virtual void setAnchorPercent(float /*xPct*/, float /*yPct*/) {}
    virtual void setAnchorPoint(float /*x*/, float /*y*/) {}
    virtual void resetAnchor() {}
};
