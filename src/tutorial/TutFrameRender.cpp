#include "tutorial/TutFrameRender.h"

#include "core/ServiceHooks.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "types/ofRectangle.h"

namespace {

const char* const kArrowFiles[4] = {"tutorial/dialog_help_arrow_left.png", "tutorial/dialog_help_arrow_right.png",
                                    "tutorial/dialog_help_arrow_up.png", "tutorial/dialog_help_arrow_down.png"};
const char* const kFrameFile = "tutorial/dialog_help_small.png";

// The frame's size in design units; the text wraps inside it.
constexpr float kFrameWidth = 220.0f;
constexpr float kFrameHeight = 90.0f;
constexpr float kPadding = 10.0f;
constexpr float kArrowSize = 24.0f;

ImageManager* imageCache()
{
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getImageManager() : nullptr;
}

} // namespace

TutFrameRender::TutFrameRender()
{
    if (ImageManager* images = imageCache()) {
        for (int i = 0; i < 4; ++i)
            arrows_[i] = images->getImage(kArrowFiles[i]);
        frame_ = images->getImage(kFrameFile);
    }
}

TutFrameRender::~TutFrameRender()
{
    ImageManager* images = imageCache();
    if (images == nullptr)
        return;
    for (int i = 0; i < 4; ++i) {
        if (arrows_[i] != nullptr)
            images->releaseImage(kArrowFiles[i]);
    }
    if (frame_ != nullptr)
        images->releaseImage(kFrameFile);
}

void TutFrameRender::draw(const std::string& text, float x, float y, float width, float height, int arrow,
                          float arrowPosition)
{
    const float cx = x + width / 2.0f;
    const float cy = y + height / 2.0f;
    if (arrowPosition < 0.0f)
        arrowPosition = 0.0f;
    if (arrowPosition > 1.0f)
        arrowPosition = 1.0f;
    // The frame lies on the side the arrow comes from, the arrow's tip on the
    // anchor's centre.
    float fx = 0.0f;
    float fy = 0.0f;
    float ax = cx;
    float ay = cy;
    switch (arrow) {
    case kArrowLeft:
        ax = cx;
        ay = cy - kArrowSize / 2.0f;
        fx = cx + kArrowSize;
        fy = cy - kFrameHeight * arrowPosition;
        break;
    case kArrowRight:
        ax = cx - kArrowSize;
        ay = cy - kArrowSize / 2.0f;
        fx = cx - kArrowSize - kFrameWidth;
        fy = cy - kFrameHeight * arrowPosition;
        break;
    case kArrowUp:
        ax = cx - kArrowSize / 2.0f;
        ay = cy;
        fx = cx - kFrameWidth * arrowPosition;
        fy = cy + kArrowSize;
        break;
    default:
        ax = cx - kArrowSize / 2.0f;
        ay = cy - kArrowSize;
        fx = cx - kFrameWidth * arrowPosition;
        fy = cy - kArrowSize - kFrameHeight;
        break;
    }
    ScreenScaler& scaler = ScreenScaler::instance();
    const float designWidth = static_cast<float>(scaler.getDesignWidth());
    const float designHeight = static_cast<float>(scaler.getDesignHeight());
    if (designWidth > kFrameWidth) {
        if (fx < 0.0f)
            fx = 0.0f;
        if (fx + kFrameWidth > designWidth)
            fx = designWidth - kFrameWidth;
    }
    if (designHeight > kFrameHeight) {
        if (fy < 0.0f)
            fy = 0.0f;
        if (fy + kFrameHeight > designHeight)
            fy = designHeight - kFrameHeight;
    }
    ofSetColor(255, 255, 255, 255);
    if (frame_ != nullptr)
        frame_->draw(fx, fy, kFrameWidth, kFrameHeight);
    const int kind = arrow >= 0 && arrow < 4 ? arrow : kArrowDown;
    if (arrows_[kind] != nullptr)
        arrows_[kind]->draw(ax, ay, kArrowSize, kArrowSize);
    ServiceHooks* hooks = ServiceHooks::instance();
    FontManager* fonts = hooks != nullptr ? hooks->getFontManager() : nullptr;
    ScalingFont* font = fonts != nullptr ? fonts->getFont("font") : nullptr;
    if (font != nullptr) {
        const ofRectangle box(fx + kPadding, fy + kPadding, kFrameWidth - 2 * kPadding, kFrameHeight - 2 * kPadding);
        hooks->drawWrappedText(*font, box, text, 0xff202020u, 0);
    }
}
