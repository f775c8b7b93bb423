#pragma once

#include "types/ofPoint.h"
#include "types/ofRectangle.h"

#include <string>

class ScalingFont;
class ScalingImage;

// Paints a help frame: a nine-slice frame around a centred text, placed on one
// side of a target rectangle, with an arrow picture whose tip touches the
// target's centre. The pictures come from the image cache and are given back
// by the destructor. A picture that did not load counts as 0 x 0 and is not
// drawn.
class TutFrameRender {
public:
    // Arrow kinds: where the arrow points from the frame; any other value
    // draws no arrow.
    static constexpr int kArrowLeft = 0;
    static constexpr int kArrowRight = 1;
    static constexpr int kArrowUp = 2;
    static constexpr int kArrowDown = 3;

    TutFrameRender();
    virtual ~TutFrameRender();
    TutFrameRender(const TutFrameRender&) = delete;
    TutFrameRender& operator=(const TutFrameRender&) = delete;

    // Where a help frame goes: the frame, its arrow picture (empty without
    // one), the point its tip touches (the target's centre) and the box of
    // its text, centred in the frame.
    struct Placement {
        ofRectangle frame;
        ofRectangle arrow;
        ofPoint tip;
        ofRectangle text;
    };

    // `text` is drawn as it stands (no localisation); the target rectangle is
    // (x, y, width, height); `anchor` (a fraction) places the frame along the
    // arrow's side.
    void draw(const std::string& text, float x, float y, float width, float height, int direction, float anchor);
    // Where `draw` with the same arguments paints the frame, its arrow and
    // its text.
    Placement place(const std::string& text, float x, float y, float width, float height, int direction,
                    float anchor) const;

private:
    ScalingImage* arrowFor(int direction) const;
    static ScalingFont* textFont();

    ScalingImage* arrows_[4] = {nullptr, nullptr, nullptr, nullptr};
    ScalingImage* frame_ = nullptr;
};
