/*
 * Holds one log notification and the cache reference for its icon. setIconFitted() takes the
 * picture and records its path in heldIcon_; releaseIcon() gives it back by that path and clears
 * the path, so repeated calls release once. Wherever the icon changes, the image is cleared before
 * the reference goes.
 */
#include "screens/NotificationLogItem.h"

#include "graphics/ImageRegion.h"
#include "graphics/ScalingImage.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"

#include <string>

namespace {

// Each direct child "1" to "5" loses its children.
void clearNotificationSlots(Widget& item)
{
    for (int k = 1; k <= 5; ++k) {
        if (Widget* slot = item.findChild(std::to_string(k), false))
            slot->removeAllChildren();
    }
}

} // namespace

NotificationLogItem::NotificationLogItem() = default;

NotificationLogItem::~NotificationLogItem()
{
    // The pictures showing the icon go first.
    removeAllChildren();
    releaseIcon();
}

void NotificationLogItem::describe(std::string& out) const
{
    Widget::describe(out);
    out += " time=" + std::to_string(info_.getTime());
}

void NotificationLogItem::releaseIcon()
{
    if (heldIcon_.empty())
        return;
    if (ImageManager* cache = ScreenServices::imageCache())
        cache->releaseImage(heldIcon_);
    heldIcon_.clear();
}

void NotificationLogItem::reset(const NotificationInfo& notification)
{
    clearNotificationSlots(*this);
    if (auto* icon = findChildAs<JImage>("1", true))
        icon->clearImage();
    releaseIcon();
    info_ = notification;
}

bool NotificationLogItem::setIconFitted(JImage* image, const std::string& path)
{
    if (image == nullptr)
        return false;
    // From here a failure leaves the image empty and nothing held; a null image above changes
    // nothing.
    image->clearImage();
    releaseIcon();
    ImageManager* cache = ScreenServices::imageCache();
    ScalingImage* picture = cache != nullptr && !path.empty() ? cache->getImage(path) : nullptr;
    if (picture == nullptr)
        return false;
    heldIcon_ = path;
    ofRectangle frame = image->getFrame();
    const ImageRegion whole(picture);
    const float iw = whole.getRect().width;
    const float ih = whole.getRect().height;
    // A tall picture keeps the frame's height and is centred across: 50 x 100 in a 64 x 64 frame
    // gives width 32 and moves x by 16. A wide one is treated likewise on y, and a square one
    // keeps the frame.
    if (ih > iw && ih > 0.0f) {
        const float width = frame.height * iw / ih;
        frame.x += (frame.width - width) / 2.0f;
        frame.width = width;
    } else if (ih < iw && iw > 0.0f) {
        const float height = frame.width * ih / iw;
        frame.y += (frame.height - height) / 2.0f;
        frame.height = height;
    }
    image->setImage(picture);
    image->setFrame(frame);
    image->setVisible(true);
    return true;
}
