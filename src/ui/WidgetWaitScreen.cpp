/*
 * Puts a dimming cover and a waiting picture on a parent widget and takes them off again. show
 * finds the parent, clears an earlier showing, then gets both pictures from the image cache and
 * attaches the two member widgets. takeDown undoes this for show, hide and the destructor alike.
 * The held flags record which pictures were really obtained, so repeated calls do not release one
 * twice.
 */
#include "ui/WidgetWaitScreen.h"

#include "core/Device.h"
#include "resources/ImageManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/WidgetServices.h"

const std::string WidgetWaitScreen::kCoverImage = "message_box/semiblack.png";
const std::string WidgetWaitScreen::kWaitingImage = "interface/waiting.png";

namespace {

bool waitScreensDisabled()
{
    Device* device = Device::instance();
    return device != nullptr && device->isWaitScreenDisabled();
}

} // namespace

WidgetWaitScreen::WidgetWaitScreen(float coverAlpha) : cover_("wait_cover"), image_("wait_image"), coverAlpha_(coverAlpha)
{
}

WidgetWaitScreen::~WidgetWaitScreen()
{
    takeDown();
}

void WidgetWaitScreen::show()
{
    if (waitScreensDisabled())
        return;
    WidgetServices* services = WidgetServices::instance();
    Widget* parent = services != nullptr ? services->getCurrentScreen() : nullptr;
    if (parent == nullptr && services != nullptr)
        parent = services->getOverlayRoot();
    if (parent == nullptr)
        return;
    // Shown again: the first showing's pictures are given back first.
    takeDown();
    ImageManager* cache = WidgetServices::imageCache();
    const ScreenScaler& scaler = ScreenScaler::instance();

    // Without a cache or a picture the widget is still added, only with no image, and its flag
    // stays false so that nothing is released for it.
    ScalingImage* cover = cache != nullptr ? cache->getImage(kCoverImage) : nullptr;
    coverHeld_ = cover != nullptr;
    cover_.setImage(cover);
    cover_.setFrame(scaler.screenRectToDesign(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getScreenWidth()),
                                                          static_cast<float>(scaler.getScreenHeight()))));
    cover_.setAlpha(coverAlpha_);
    parent->addChild(&cover_, kZOrder, true);

    ScalingImage* waiting = cache != nullptr ? cache->getImage(kWaitingImage) : nullptr;
    imageHeld_ = waiting != nullptr;
    image_.setImage(waiting);
    image_.fitToChildren(false);
    // Read after fitToChildren, as centring uses the resulting size: a picture 200 wide in a
    // design width of 1024 gets x 412.
    const ofRectangle size = image_.getFrame();
    image_.setPosition((static_cast<float>(scaler.getDesignWidth()) - size.width) / 2.0f,
                       (static_cast<float>(scaler.getDesignHeight()) - size.height) / 2.0f);
    parent->addChild(&image_, kZOrder, true);
}

void WidgetWaitScreen::hide()
{
    if (waitScreensDisabled())
        return;
    takeDown();
    if (WaitScreen::instance() == this)
        WaitScreen::setInstance(nullptr); // deletes this object
}

void WidgetWaitScreen::takeDown()
{
    ImageManager* cache = WidgetServices::imageCache();
    if (coverHeld_ && cache != nullptr)
        cache->releaseImage(kCoverImage);
    if (imageHeld_ && cache != nullptr)
        cache->releaseImage(kWaitingImage);
    coverHeld_ = false;
    imageHeld_ = false;
    cover_.setImage(nullptr);
    cover_.clearImage();
    image_.clearImage();
    // Both widgets are members of this object, so they must leave the parent's list before they
    // are destroyed with it.
    cover_.detachFromParent();
    image_.detachFromParent();
}
