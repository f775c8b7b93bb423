#pragma once

#include <string>

class ScalingImage;

// Paints a help frame: a text in the font "font" inside a frame, placed on one
// side of an anchor rectangle, with an arrow pointing at the anchor's centre.
// The images come from the image cache and are released by the destructor.
class TutFrameRender {
public:
    // Arrow kinds: where the arrow points from the frame.
    static constexpr int kArrowLeft = 0;
    static constexpr int kArrowRight = 1;
    static constexpr int kArrowUp = 2;
    static constexpr int kArrowDown = 3;

    TutFrameRender();
    ~TutFrameRender();
    TutFrameRender(const TutFrameRender&) = delete;
    TutFrameRender& operator=(const TutFrameRender&) = delete;

    // `arrowPosition`: where along the frame's edge the arrow sits (0..1).
    void draw(const std::string& text, float x, float y, float width, float height, int arrow,
              float arrowPosition);

private:
    ScalingImage* arrows_[4] = {nullptr, nullptr, nullptr, nullptr};
    ScalingImage* frame_ = nullptr;
};
