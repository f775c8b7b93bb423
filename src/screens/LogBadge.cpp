/*
 * Keeps the toolbar's log badge in step with the number of new entries. refresh() reads the count
 * and passes it to show(), which swaps the picture only if its path differs from picture_. held_
 * records whether the cache really gave an image, so giveBack() releases just what was taken.
 */
#include "screens/LogBadge.h"

#include "menus/NotificationMng.h"
#include "resources/ImageManager.h"
#include "screens/GroupImage.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"

namespace {

ImageManager* logBadgeImages()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getImageManager() : nullptr;
}

JImage* findLogBadge(Widget& screen)
{
    Widget* toolbar = screen.findChild("toolbar", true);
    Widget* log = toolbar != nullptr ? toolbar->findChild("log", true) : nullptr;
    return log != nullptr ? log->findChildAs<JImage>("badge", true) : nullptr;
}

} // namespace

LogBadge::~LogBadge()
{
    giveBack();
}

void LogBadge::show(Widget& screen, int32_t newCount)
{
    const std::string& picture = GroupImage::badgePathFor(newCount > 0 ? newCount : 0);
    if (picture == picture_)
        return;
    JImage* badge = findLogBadge(screen);
    // picture_ is still the old one here, so a later call tries again once the badge exists.
    if (badge == nullptr)
        return;
    // The badge lets go of the old image before its reference is released.
    badge->setImage(nullptr);
    giveBack();
    // Kept even when no image came, so the same path is not asked for again on each call.
    picture_ = picture;
    ImageManager* images = logBadgeImages();
    ScalingImage* image = !picture_.empty() && images != nullptr ? images->getImage(picture_) : nullptr;
    held_ = image != nullptr;
    badge->setImage(image);
    screen.setLayoutDirty();
}

void LogBadge::refresh(Widget& screen)
{
    ScreenServices* services = ScreenServices::instance();
    NotificationMng* log = services != nullptr ? services->getNotificationMng() : nullptr;
    show(screen, log != nullptr ? log->getNewInLogCount() : 0);
}

void LogBadge::release(Widget& screen)
{
    if (picture_.empty())
        return;
    if (JImage* badge = findLogBadge(screen))
        badge->setImage(nullptr);
    giveBack();
}

void LogBadge::giveBack()
{
    if (held_)
        if (ImageManager* images = logBadgeImages())
            images->releaseImage(picture_);
    held_ = false;
    picture_.clear();
}
