/*
 * Shows a group's picture as a button, with a badge for new elements, a halo that fades in near
 * full size and a wrapped caption. Loading fetches the picture and halo, each update chooses the
 * badge, and appearing prepares the caption that drawing then reuses. Badge and halo are
 * references held in the image cache, so each one taken has to be released once. A change of group
 * runs through the disappear and appear hooks.
 */
#include "screens/GroupImage.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "graphics/ElementImagesManager2.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "ui/LayoutManager.h"

#include <algorithm>
#include <cmath>

const std::string GroupImage::kHaloImage = "interface/group_select.png";

namespace {

constexpr unsigned kGroupCaptionAlign = kAlignCentreH | kAlignCentreV | kAlignSnapped;

GroupImagesManager* groupImages()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getGroupImagesManager() : nullptr;
}

bool layoutsAreLandscape()
{
    ScreenServices* services = ScreenServices::instance();
    LayoutManager* layouts = services != nullptr ? services->getLayoutManager() : nullptr;
    return layouts != nullptr && layouts->isLandscape();
}

} // namespace

GroupImage::GroupImage()
{
    setHoverEnabled(false);
    setEffectsEnabled(false);
    // Layout buttons show their badge too.
    badge_.setAutoSize(true);
    addChild(&badge_, 0, true);
}

GroupImage::GroupImage(const std::string& groupName, const std::string& widgetName)
    : JButton(widgetName.empty() ? groupName : widgetName), groupName_(groupName)
{
    setHoverEnabled(false);
    setEffectsEnabled(false);
    badge_.setAutoSize(true);
    addChild(&badge_, 0, true);
    GroupImagesManager* groups = groupImages();
    // Frame and layout frame start equal, at the size of the largest group picture, so the badge
    // starts unscaled. Without the images manager both are empty.
    const ofRectangle full(0.0f, 0.0f, groups != nullptr ? groups->getMaxImageWidth() : 0.0f,
                           groups != nullptr ? groups->getMaxImageHeight() : 0.0f);
    setFrame(full);
    setXmlFrame(full);
}

GroupImage::~GroupImage()
{
    endLiveness();
    // An empty path gives the held badge picture back to the cache.
    setBadgeImage(std::string());
    releaseHalo();
    // The badge is a member and is destroyed before the base class, so it has to leave the child
    // list first.
    badge_.detachFromParent();
}

void GroupImage::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    JButton::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    // A missing attribute resets its field to the default here instead of keeping the earlier
    // value.
    groupName_ = xmlAttrString(element, "group", emptyString);
    showBadge_ = xmlAttrBool(element, "show_badge", true);
    showHalo_ = xmlAttrBool(element, "show_halo", false);
    showText_ = xmlAttrBool(element, "show_text", false);
}

// ---- resources

void GroupImage::loadResources(bool async)
{
    JButton::loadResources(async);
    GroupImagesManager* groups = groupImages();
    if (groups != nullptr)
        setImageRegion(groups->getGroupRegion(groupName_));
    // The halo is fetched only outside landscape layouts; in landscape haloImage_ is not set here.
    if (!layoutsAreLandscape()) {
        ImageManager* cache = imageCache();
        // The asynchronous pass only asks for a preload; the reference and the halo colour are
        // taken in the synchronous one.
        if (async) {
            if (cache != nullptr)
                cache->preloadImage(kHaloImage, false, false, getPriority());
        } else {
            // Drops the reference of an earlier load, so that loading twice still holds just one.
            releaseHalo();
            haloImage_ = cache != nullptr ? cache->getImage(kHaloImage) : nullptr;
            haloColor_ = groups != nullptr ? groups->getGroupColor(groupName_) : 0xFFFFFFFFu;
        }
    }
    setClickSound(std::string());
}

void GroupImage::unloadResources()
{
    // This empties badgePath_ as well, so the next update sees a different path for a non-zero
    // count and fetches the badge again.
    setBadgeImage(std::string());
    releaseHalo();
    // Fonts are rebuilt with the language: they are looked up again.
    captionFont_ = nullptr;
    smallCaptionFont_ = nullptr;
    JButton::unloadResources();
}

void GroupImage::releaseHalo()
{
    if (haloImage_ == nullptr)
        return;
    // Cleared even when the cache is gone, so the pointer is not used or released a second time.
    haloImage_ = nullptr;
    if (ImageManager* cache = imageCache())
        cache->releaseImage(kHaloImage);
}

// ---- badge

const std::string& GroupImage::badgePathFor(int64_t newCount)
{
    static const std::string kPictures[] = {std::string(), "interface/new1.png", "interface/new2.png",
                                            "interface/new3.png"};
    // Counts above 2 share the last picture: 7 shows "interface/new3.png".
    return kPictures[newCount == 0 ? 0 : newCount == 1 ? 1 : newCount == 2 ? 2 : 3];
}

void GroupImage::update(JTime elapsed)
{
    if (showBadge_) {
        ScreenServices* services = ScreenServices::instance();
        GameFlow* flow = services != nullptr ? services->getGameFlow() : nullptr;
        Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
        // Cheap to repeat, since an unchanged path returns at once. Without a game the count is 0
        // and the badge goes away.
        setBadgeImage(badgePathFor(game != nullptr ? game->NewElementMng::getCount(groupName_) : 0));
    }
    JButton::update(elapsed);
}

void GroupImage::setBadgeImage(const std::string& path)
{
    if (path == badgePath_)
        return;
    ImageManager* cache = imageCache();
    // Only a picture the cache really delivered is released.
    if (badgeHeld_ && cache != nullptr)
        cache->releaseImage(badgePath_);
    badgeHeld_ = false;
    badge_.clearImage();
    // Kept even if the fetch below fails, so a missing picture is not requested again at every
    // update.
    badgePath_ = path;
    if (!path.empty() && cache != nullptr) {
        ScalingImage* image = cache->getImage(path);
        badgeHeld_ = image != nullptr;
        if (image != nullptr)
            badge_.setImage(image);
    }
    setLayoutDirty();
}

void GroupImage::arrangeChildren()
{
    JImage::arrangeChildren();
    // Starts from the picture's own size, which the factors below then scale. With a layout width
    // of 100 and a frame width of 50, a badge 20 wide becomes 10 and sits at x 40, flush with the
    // right edge.
    badge_.fitToChildren(false);
    ofRectangle badge = badge_.getFrame();
    const ofRectangle frame = getFrame();
    const ofRectangle layoutFrame = getXmlFrame();
    // Without a layout size in a direction the badge keeps its picture's.
    if (layoutFrame.width != 0.0f)
        badge.width *= frame.width / layoutFrame.width;
    if (layoutFrame.height != 0.0f)
        badge.height *= frame.height / layoutFrame.height;
    badge.x = frame.width - badge.width;
    badge.y = 0.0f;
    badge_.setFrame(badge);
}

// ---- appearance

void GroupImage::setGroupName(const std::string& name)
{
    if (name == groupName_)
        return;
    // The disappear hooks still see the old name and the appear hooks see the new one, so the name
    // has to change between them.
    willDisappear();
    didDisappear();
    groupName_ = name;
    // willAppear lays the caption out only while the text is shown, so the old runs are dropped
    // here in any case.
    captionRunsValid_ = false;
    willAppear();
    didAppear();
}

void GroupImage::assign(const GroupImage& other)
{
    if (&other == this)
        return;
    willDisappear();
    didDisappear();
    setGroupName(other.groupName_);
    setFrame(other.getFrame());
    setAlpha(other.getAlpha());
    setRotation(other.getRotation());
    showHalo_ = other.showHalo_;
    showBadge_ = other.showBadge_;
    showText_ = other.showText_;
    // Comes after the frame and the flags are copied, because the caption is wrapped to that frame
    // and only if showText_ is set. The earlier appearance inside setGroupName still used the old
    // values.
    willAppear();
}

void GroupImage::willAppear()
{
    JButton::willAppear();
    // The wrap and the choice of font use the frame as it is now; a later resize makes drawCaption
    // lay out the runs again but does not choose the font anew.
    if (showText_)
        layoutCaption();
}

void GroupImage::draw()
{
    JButton::draw();
    // Drawn over the button's picture and under the caption.
    if (showHalo_ && haloImage_ != nullptr)
        drawHalo();
    if (showText_)
        drawCaption();
}

void GroupImage::drawHalo()
{
    GroupImagesManager* groups = groupImages();
    const float largestWidth = groups != nullptr ? groups->getMaxImageWidth() : 0.0f;
    const float largestHeight = groups != nullptr ? groups->getMaxImageHeight() : 0.0f;
    // Without group pictures there is no full size to fade in towards.
    if (!(largestWidth > 0.0f) || !(largestHeight > 0.0f))
        return;
    const ofRectangle frame = getFrame();
    const float kx = frame.width / largestWidth;
    const float ky = frame.height / largestHeight;
    const float colorAlpha = static_cast<float>(haloColor_ >> 24) / 255.0f;
    // The smaller of the two ratios decides. Up to 80% of full size the halo is invisible, at 90%
    // the opacity is about 0.5 (alpha byte 127), and it stops at the alpha of the group's own
    // colour.
    const float opacity = std::clamp((std::min(kx, ky) - 0.8f) / 0.2f, 0.0f, colorAlpha);
    const auto alphaByte = static_cast<uint32_t>(opacity * 255.0f);
    const float width = haloImage_->getWidth() * kx;
    const float height = haloImage_->getHeight() * ky;
    ofPushStyle();
    ofSetHexColor((haloColor_ & 0x00FFFFFFu) | (alphaByte << 24));
    // Scaled like the group picture and centred on it, so a halo larger than the frame starts at
    // negative coordinates and sticks out evenly on both sides.
    haloImage_->draw((frame.width - width) / 2.0f, (frame.height - height) / 2.0f, width, height);
    ofPopStyle();
}

// ---- caption

ofRectangle GroupImage::computeCaptionRect(float width, float height)
{
    // For a 120 by 120 frame this gives a rectangle at (3, 77), 116 wide and 19 high. A zero side
    // stays zero instead of turning into -4 or 4.
    const float w = width != 0.0f ? width - 4.0f : 0.0f;
    const float h = height != 0.0f ? height / 8.0f + 4.0f : 0.0f;
    return ofRectangle((width - w) / 2.0f + 1.0f, height * 2.0f / 3.0f - 3.0f, w, h);
}

void GroupImage::loadFonts()
{
    ScreenServices* services = ScreenServices::instance();
    FontManager* fonts = services != nullptr ? services->getFontManager() : nullptr;
    captionFont_ = nullptr;
    smallCaptionFont_ = nullptr;
    if (fonts == nullptr)
        return;
    captionFont_ = fonts->getFont("group");
    // The "group" font is used alone, so smallCaptionFont_ stays null and the caption cannot
    // shrink. The smaller step exists only with the "medium" and "small" pair.
    if (captionFont_ != nullptr)
        return;
    captionFont_ = fonts->getFont("medium");
    smallCaptionFont_ = fonts->getFont("small");
}

void GroupImage::layoutCaption()
{
    captionRunsValid_ = false;
    // Looked up once and kept until unloadResources clears the pointers.
    if (captionFont_ == nullptr)
        loadFonts();
    const ofRectangle frame = getFrame();
    const ofRectangle rect = computeCaptionRect(frame.width, frame.height);
    ScreenServices* services = ScreenServices::instance();
    ElementImagesManager2* elements = services != nullptr ? services->getElementImagesManager() : nullptr;
    captionColor_ = elements != nullptr ? elements->getStyleColor(ElementBorderStyle::Solid) : 0xFF000000u;
    const std::string source = ElementImagesManager2::localizedText(groupName_);
    smallCaptionLevel_ = false;
    // With no font there is nothing to measure, so the text stays unwrapped, and drawCaption draws
    // nothing.
    if (captionFont_ == nullptr) {
        captionText_ = source;
        return;
    }
    // Clamped before the cast, since converting a float outside the int range is undefined. A
    // frame 3 wide has a caption width of -1, which becomes 0.
    const int width = static_cast<int>(std::min(std::max(rect.width, 0.0f), 1.0e9f));
    int wrappedWidth = 0;
    int wrappedHeight = 0;
    captionText_ = wrapTextToWidth(*captionFont_, source, width, 0, &wrappedWidth, &wrappedHeight);
    // Only the height triggers the smaller font. Its wrap is kept even if that is too tall as
    // well.
    if (static_cast<float>(wrappedHeight) > rect.height && smallCaptionFont_ != nullptr) {
        captionText_ = wrapTextToWidth(*smallCaptionFont_, source, width, 0, &wrappedWidth, &wrappedHeight);
        smallCaptionLevel_ = true;
    }
}

void GroupImage::drawCaption()
{
    ScalingFont* font = smallCaptionLevel_ && smallCaptionFont_ != nullptr ? smallCaptionFont_ : captionFont_;
    if (font == nullptr)
        return;
    const ofRectangle frame = getFrame();
    const ofRectangle rect = computeCaptionRect(frame.width, frame.height);
    // The runs depend on the rectangle, so a resized frame lays them out again; changes of text,
    // colour or font level go through layoutCaption, which clears the flag.
    if (!captionRunsValid_ || !(rect == captionRunsRect_)) {
        // Laying out draws the runs once.
        captionRuns_ = layoutTextRuns(*font, rect, captionText_, false, captionColor_, 0, kGroupCaptionAlign);
        captionRunsRect_ = rect;
        captionRunsValid_ = true;
        return;
    }
    drawTextRuns(*font, captionRuns_, captionColor_, 0);
}

void GroupImage::describe(std::string& out) const
{
    JButton::describe(out);
    out += " group=" + groupName_ + " badge=" + (badgePath_.empty() ? std::string("-") : badgePath_) +
           " halo=" + (haloImage_ != nullptr ? "1" : "0");
    // The halo field tells whether its picture is held, not whether it is being drawn.
    out += screenRectText(*this);
}
