/*
 * Lays out and paints a help frame beside a target. place() does all the geometry without drawing,
 * and draw() paints from its result, so callers can ask for the same rectangles that appear on
 * screen. Sizes come from the loaded pictures and the measured text, with zeros standing in for
 * what is absent. The constructor takes the pictures from the image cache by file name, and the
 * destructor gives them back under the same names.
 */
#include "tutorial/TutFrameRender.h"

#include "core/ServiceHooks.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "types/ofRectangle.h"

#include <algorithm>

namespace tut_frame_render_detail {

// Indexed by direction, so the order must follow the values of kArrowLeft, kArrowRight, kArrowUp
// and kArrowDown.
const char* const kArrowFiles[4] = {"tutorial/dialog_help_arrow_left.png", "tutorial/dialog_help_arrow_right.png",
                                    "tutorial/dialog_help_arrow_up.png", "tutorial/dialog_help_arrow_down.png"};
const char* const kFrameFile = "tutorial/dialog_help_small.png";

ImageManager* imageCache()
{
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getImageManager() : nullptr;
}

} // namespace tut_frame_render_detail

TutFrameRender::TutFrameRender()
{
    if (ImageManager* images = tut_frame_render_detail::imageCache()) {
        for (int i = 0; i < 4; ++i)
            arrows_[i] = images->getImage(tut_frame_render_detail::kArrowFiles[i]);
        frame_ = images->getImage(tut_frame_render_detail::kFrameFile);
    }
}

TutFrameRender::~TutFrameRender()
{
    // Asked for again instead of kept, since the service may be gone by now; then there is nothing
    // to release to.
    ImageManager* images = tut_frame_render_detail::imageCache();
    if (images == nullptr)
        return;
    for (int i = 0; i < 4; ++i) {
        // Only a picture that was obtained is released, which keeps takes and releases in balance.
        if (arrows_[i] != nullptr)
            images->releaseImage(tut_frame_render_detail::kArrowFiles[i]);
    }
    if (frame_ != nullptr)
        images->releaseImage(tut_frame_render_detail::kFrameFile);
}

// The range check keeps other direction values from reading outside the array; they give no arrow.
ScalingImage* TutFrameRender::arrowFor(int direction) const
{
    return direction >= 0 && direction < 4 ? arrows_[direction] : nullptr;
}

ScalingFont* TutFrameRender::textFont()
{
    ServiceHooks* hooks = ServiceHooks::instance();
    FontManager* fonts = hooks != nullptr ? hooks->getFontManager() : nullptr;
    return fonts != nullptr ? fonts->getFont("font") : nullptr;
}

TutFrameRender::Placement TutFrameRender::place(const std::string& text, float x, float y, float width, float height,
                                                int direction, float anchor) const
{
    // The target's size matters only for its centre, where the arrow tip goes; a larger target
    // does not push the frame away.
    const float cx = x + width / 2.0f;
    const float cy = y + height / 2.0f;
    ScalingImage* arrow = arrowFor(direction);
    const float aw = arrow != nullptr ? arrow->getWidth() : 0.0f;
    const float ah = arrow != nullptr ? arrow->getHeight() : 0.0f;

    ofRectangle box;
    if (ScalingFont* font = textFont())
        box = font->getStringBoundingBox(text, false, 0.0f, 0.0f, 0.0f);
    const float tw = box.width;
    const float th = box.height;

    const float fw = frame_ != nullptr ? frame_->getWidth() : 0.0f;
    const float fh = frame_ != nullptr ? frame_->getHeight() : 0.0f;
    float W = 1.25f * tw;
    float H = 1.25f * th;
    if (frame_ != nullptr) {
        // A quarter of the text size plus a third of the picture is added as margin, but the frame
        // never gets smaller than its picture. With fw 90, a text 100 wide gives 125 + 30 = 155,
        // and one 20 wide gives 55, raised to 90. The lower bound also keeps the stretched middle
        // in draw() from going negative.
        W = std::max(1.25f * tw + fw / 3.0f, fw);
        H = std::max(1.25f * th + fh / 3.0f, fh);
    }

    // The frame reaches 0.145 of its size back over the far end of the arrow.
    Placement placement;
    float left = cx;
    float top = cy;
    switch (direction) {
    case kArrowLeft:
        // With cx 100, aw 40 and W 200 the arrow spans 100 to 140 and the frame starts at 111, an
        // overlap of 29.
        left = cx + aw - 0.145f * W;
        // Anchor 0 lines the frame's top up with the arrow's top; a larger value moves the frame
        // up, and 0.5 puts its middle at that height.
        top = cy - ah / 2.0f - anchor * H;
        placement.arrow = ofRectangle(cx, cy - ah / 2.0f, aw, ah);
        break;
    case kArrowRight:
        // Mirror of the left case, as 0.855 is 1 - 0.145: with the same numbers the frame runs
        // from -111 to 89 and the arrow from 60 to 100, again overlapping by 29.
        left = cx - aw - 0.855f * W;
        top = cy - ah / 2.0f - anchor * H;
        placement.arrow = ofRectangle(cx - aw, cy - ah / 2.0f, aw, ah);
        break;
    case kArrowUp:
        // For the vertical arrows the anchor shifts the frame sideways, to the left as it grows.
        left = cx - aw / 2.0f - anchor * W;
        top = cy + ah - 0.145f * H;
        placement.arrow = ofRectangle(cx - aw / 2.0f, cy, aw, ah);
        break;
    case kArrowDown:
        left = cx - aw / 2.0f - anchor * W;
        top = cy - ah - 0.855f * H;
        placement.arrow = ofRectangle(cx - aw / 2.0f, cy - ah, aw, ah);
        break;
    // Without a known direction the frame's top left corner lies on the target's centre.
    default:
        break;
    }
    if (arrow == nullptr)
        placement.arrow = ofRectangle();
    placement.frame = ofRectangle(left, top, W, H);
    placement.tip = ofPoint(cx, cy, 0.0f);
    // Half of the spare space goes on each side, so the text stays centred even when the frame was
    // raised to its picture size.
    placement.text = ofRectangle(left + (W - tw) / 2.0f, top + (H - th) / 2.0f, tw, th);
    return placement;
}

void TutFrameRender::draw(const std::string& text, float x, float y, float width, float height, int direction,
                          float anchor)
{
    const Placement placement = place(text, x, y, width, height, direction, anchor);
    const float left = placement.frame.x;
    const float top = placement.frame.y;
    const float W = placement.frame.width;
    const float H = placement.frame.height;

    ofEnableAlphaBlending();
    // White leaves the pictures untinted, whatever colour was set before.
    ofSetColor(255, 255, 255);

    if (frame_ != nullptr) {
        const float fw = frame_->getWidth();
        const float fh = frame_->getHeight();
        // The picture is cut into equal thirds. Corners keep their size, edges stretch along one
        // axis and the centre along both: with fw 90 and W 155 the corners stay 30 wide, and the
        // 30 wide middle is stretched to 95.
        const float cw = fw / 3.0f;
        const float ch = fh / 3.0f;
        const float midW = W - 2.0f * cw;
        const float midH = H - 2.0f * ch;
        const float srcMidW = fw - 2.0f * cw;
        const float srcMidH = fh - 2.0f * ch;
        // Corners.
        frame_->drawSubsection(left, top, cw, ch, 0.0f, 0.0f, cw, ch);
        frame_->drawSubsection(left + W - cw, top, cw, ch, fw - cw, 0.0f, cw, ch);
        frame_->drawSubsection(left, top + H - ch, cw, ch, 0.0f, fh - ch, cw, ch);
        frame_->drawSubsection(left + W - cw, top + H - ch, cw, ch, fw - cw, fh - ch, cw, ch);
        // Top and bottom edges.
        frame_->drawSubsection(left + cw, top, midW, ch, cw, 0.0f, srcMidW, ch);
        frame_->drawSubsection(left + cw, top + H - ch, midW, ch, cw, fh - ch, srcMidW, ch);
        // Left and right edges.
        frame_->drawSubsection(left, top + ch, cw, midH, 0.0f, ch, cw, srcMidH);
        frame_->drawSubsection(left + W - cw, top + ch, cw, midH, fw - cw, ch, cw, srcMidH);
        // Centre.
        frame_->drawSubsection(left + cw, top + ch, midW, midH, cw, ch, srcMidW, srcMidH);
    }

    // Painted after the frame, so the arrow lies on top where the two overlap.
    if (ScalingImage* arrow = arrowFor(direction))
        arrow->draw(placement.arrow.x, placement.arrow.y);

    if (ScalingFont* font = textFont()) {
        ofSetColor(105, 50, 1);
        font->drawString(text, placement.text.x, placement.text.y);
    }
    // The colour is shared drawing state; white is put back so the text colour does not tint what
    // is drawn next.
    ofSetColor(255, 255, 255);
}
