/*
 * Runs a banner through a timed cycle driven by update. clock_ holds the seconds spent in the
 * current state, and setState restarts it and puts the image child in that state's starting pose.
 * loadNextBanner takes a banner from FeaturedManager, gets its picture from the ImageManager and
 * remembers the path so that releasePicture can return it. A tap only sets clicked_; the state
 * machine acts on it when it reaches a state that looks at it.
 */
#include "ads/FeaturedImage.h"

#include "ads/FeaturedManager.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "core/ServiceHooks.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFeaturedPi = 3.14159265358979f;
// Seconds of the cycle's timed states and of each animation.
constexpr float kFeaturedIdle = 2.0f;
constexpr float kFeaturedShown = 3.0f;
constexpr float kFeaturedWait = 7.0f;
constexpr float kFeaturedAnimation = 1.0f;

FeaturedManager* featuredManager()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getFeaturedManager() : nullptr;
}

ImageManager* featuredImages()
{
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getImageManager() : nullptr;
}

// The slide-in: quickly to the place, then a swing past it that settles.
float slideInCurve(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= 0.1f)
        return std::sqrt(10.0f * t);
    // Up to t = 0.1 the square root does the travel: 0.025 gives 0.5 and 0.1 gives 1. Then u runs
    // from 0 to 1 through two sine swings that shrink to nothing; u = 0.125 gives 1.0875, almost 9
    // % past the place.
    const float u = (t - 0.1f) / 0.9f;
    return 1.0f + 0.1f * (1.0f - u) * std::sin(4.0f * kFeaturedPi * u);
}

} // namespace

FeaturedImage::FeaturedImage() : image_(new JImage("image"))
{
    image_->setOwnedByParent(true);
    addChild(image_, 0, true);
}

FeaturedImage::~FeaturedImage()
{
    // The image child is still alive here, because the base class destructor runs after this body.
    releasePicture();
}

void FeaturedImage::willAppear()
{
    Widget::willAppear();
    image_->setVisible(false);
    image_->setScale(1.0f);
    image_->setPosition(0.0f, 0.0f);
    // Every appearance starts the cycle again.
    if (state_ != kIdle) {
        state_ = kIdle;
        clock_ = 0.0f;
    }
}

bool FeaturedImage::holdsPicture() const
{
    return image_->getImage() != nullptr;
}

// Maps a world x of minus one picture width into widget coordinates. For an unscaled widget at x =
// 100 with a picture 200 wide the result is -300. It is worked out anew on each use, so a moved
// widget still hides its picture fully.
float FeaturedImage::getHiddenX() const
{
    const float width = image_->getBounds().width;
    return getWorldToLocalMatrix().applyToPoint(ofPoint(-width, 0.0f)).x;
}

void FeaturedImage::setState(int state)
{
    // Asking for the current state must not restart its clock.
    if (state_ == state)
        return;
    state_ = state;
    clock_ = 0.0f;
    if (state == kSlidingIn) {
        image_->setScale(1.0f);
        // Moved out before it becomes visible, so the picture does not flash at its resting place.
        image_->setPosition(getHiddenX(), 0.0f);
        image_->setVisible(true);
    }
    else if (state == kPulsing) {
        image_->setScale(1.0f);
    }
    else if (state == kSlidingOut) {
        image_->setScale(1.0f);
        image_->setPosition(0.0f, 0.0f);
    }
}

void FeaturedImage::animate()
{
    const float t = std::min(clock_ / kFeaturedAnimation, 1.0f);
    const float hiddenX = getHiddenX();
    switch (state_) {
    case kSlidingIn:
        image_->setPosition(hiddenX * (1.0f - slideInCurve(t)), 0.0f);
        break;
    case kPulsing:
        // Two swings in one second: 1.05 at t = 0.125 and 0.95 at t = 0.375. The end is set to
        // exactly 1 so that no rounding stays in the scale.
        image_->setScale(t >= 1.0f ? 1.0f : 1.0f + 0.05f * std::sin(4.0f * kFeaturedPi * t));
        break;
    case kSlidingOut:
        image_->setPosition(hiddenX * t, 0.0f);
        if (t >= 1.0f)
            image_->setVisible(false);
        break;
    default:
        break;
    }
}

void FeaturedImage::update(JTime frameTime)
{
    Widget::update(frameTime);
    if (state_ == kBeforeFirstAppearance)
        return;
    clock_ += static_cast<float>(frameTime.seconds());
    // Animates before the state may change, so the last frame of an animation is applied with t =
    // 1: the slide-in ends in place and the slide-out hides the picture.
    animate();
    const bool animationDone = clock_ >= kFeaturedAnimation;
    switch (state_) {
    case kIdle:
        if (clock_ > kFeaturedIdle)
            setState(kLoading);
        break;
    case kLoading:
        // Without a usable banner the state stays kLoading and the next frame tries again; a
        // banner just marked broken is passed over then.
        loadNextBanner();
        break;
    case kSlidingIn:
        if (animationDone)
            setState(kShown);
        break;
    case kShown:
        // clicked_ stays set through the states that do not look at it: a tap while sliding in
        // takes effect here, one while pulsing in kWaiting.
        if (clicked_)
            setState(kSlidingOut);
        else if (clock_ > kFeaturedShown)
            setState(kPulsing);
        break;
    case kPulsing:
        if (animationDone)
            setState(kWaiting);
        break;
    case kWaiting:
        if (clock_ > kFeaturedWait || clicked_)
            setState(kSlidingOut);
        break;
    case kSlidingOut:
        // The tap is used up here, so it cannot cut the next banner short.
        clicked_ = false;
        if (animationDone)
            setState(kIdle);
        break;
    default:
        break;
    }
}

void FeaturedImage::releasePicture()
{
    if (!holdsPicture())
        return;
    image_->setVisible(false);
    // The child lets go of the picture before the manager is told to release it.
    image_->setImage(nullptr);
    if (ImageManager* images = featuredImages(); images != nullptr && !picturePath_.empty())
        images->releaseImageByPath(picturePath_);
    picturePath_.clear();
}

void FeaturedImage::loadNextBanner()
{
    if (banner_.isValid())
        releasePicture();
    FeaturedManager* manager = featuredManager();
    banner_ = manager != nullptr ? manager->nextBanner() : FeaturedBanner();
    if (!banner_.isValid())
        return;

    // On a sharper screen the scaled picture first, then the plain one.
    const float pixelScale = ScreenScaler::instance().getPixelScale();
    std::string plain = banner_.image;
    if (const size_t at = plain.find("@2x"); pixelScale > 1.0f && at != std::string::npos)
        plain.erase(at, 3);
    ImageManager* images = featuredImages();
    ScalingImage* picture = nullptr;
    if (images != nullptr && !banner_.image.empty()) {
        picture = images->getImageByPath(banner_.image);
        picturePath_ = banner_.image;
        if (picture == nullptr && pixelScale > 1.0f && plain != banner_.image) {
            picture = images->getImageByPath(plain);
            picturePath_ = plain;
            if (picture != nullptr)
                picture->setScale(pixelScale);
        }
    }
    if (picture == nullptr) {
        picturePath_.clear();
        // manager cannot be null here, as a valid banner_ comes only from it.
        manager->markBroken();
        return;
    }
    image_->setImage(picture);
    image_->setFrame(ofRectangle(0.0f, 0.0f, picture->getWidth(), picture->getHeight()));
    // The widget takes the picture's size, which isInside then uses for taps.
    setSize(image_->getBounds());
    setState(kSlidingIn);
}

bool FeaturedImage::isInside(const ofPoint& point) const
{
    const ofPoint local = getWorldToLocalMatrix().applyToPoint(point);
    // Tests the widget's own resting area, not where the sliding picture is at the moment.
    const ofRectangle bounds = getBounds();
    return local.x > 0 && local.y > 0 && local.x < bounds.width && local.y < bounds.height;
}

bool FeaturedImage::touchDown(const ofPoint& point)
{
    if (!isInside(point) || !banner_.isValid() || !holdsPicture())
        return false;
    pressed_ = true;
    return true;
}

void FeaturedImage::touchUp(const ofPoint& point)
{
    if (!banner_.isValid() || !holdsPicture())
        return;
    const bool wasPressed = pressed_;
    // Cleared wherever the finger lifts; a tap needs both the press and the release inside.
    pressed_ = false;
    if (!wasPressed || !isInside(point))
        return;
    if (FeaturedManager* manager = featuredManager())
        manager->markClicked();
    sendNamedEvent(kEventBannerClick, EventValue(), EventValue(banner_.id));
    if (Device* device = Device::instance())
        device->openLink(banner_.url);
    clicked_ = true;
}

void FeaturedImage::describe(std::string& out) const
{
    Widget::describe(out);
    out += " state=" + std::to_string(state_) + " banner=" + (banner_.isValid() ? banner_.id : std::string("-"));
}
