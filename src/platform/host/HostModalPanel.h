#pragma once

#include "platform/host/HostOverlayItem.h"

#include <string>

// A modal panel centred over the dimmed game with one button row along its
// bottom: a touch released in the row, or the back key, closes it. Subclasses
// give the panel's frame and draw their texts over `drawPanel`.
class HostModalPanel : public HostOverlayItem {
public:
    static constexpr float kButtonHeight = 44.0f;

    HostModalPanel();

    void touch(Touch phase, float x, float y) override;
    void back() override;

    // The panel and its button row in window points for a window of the given size.
    virtual void frame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h) const = 0;
    void buttonFrame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h) const;

protected:
    // Dims the game and draws the panel with the line above its button row;
    // remembers the window size for touches.
    void drawPanel(HostOverlay& overlay, float widthPoints, float heightPoints, float scale);
    // Draws `text` centred across the panel at `top` (window points).
    void drawCentred(HostOverlay& overlay, const std::string& text, float top, float grey, float scale) const;

private:
    float widthPoints_;
    float heightPoints_;
};
