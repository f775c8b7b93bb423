// Notifications, video and other services: not offered by this device yet.
#include "platform/ios/iOSDevice.h"

#include "graphics/ofImage.h"
#include "platform/host/HostReachability.h"

void iOSDevice::logStatEvent(const std::string&, const std::string&) {}

// Any thread; no lock: the image belongs to the caller.
int iOSDevice::loadImage(const std::string& path, unsigned keepPixels, ofImage* image)
{
    if (image == nullptr)
        return OF_IMAGE_NOT_LOADED;
    return image->loadImage(path, keepPixels == 0);
}

bool iOSDevice::hasRemoteNotifications()
{
    return false;
}

void iOSDevice::setRemoteNotificationsEnabled(bool) {}

bool iOSDevice::areRemoteNotificationsEnabled()
{
    return false;
}

bool iOSDevice::hasLocalNotifications()
{
    return false;
}

void iOSDevice::scheduleLocalNotification(const std::string&, const std::string&, unsigned) {}

void iOSDevice::cancelLocalNotifications() {}

GameSocialNetwork* iOSDevice::getSocialNetwork()
{
    return socialNetwork_;
}

bool iOSDevice::hasSystemAchievementsScreen()
{
    return false;
}

bool iOSDevice::hasSystemLeaderboardsScreen()
{
    return false;
}

bool iOSDevice::hasLeaderboard()
{
    return false;
}

// Music is mixed on channels of its own, so two play lists can crossfade.
bool iOSDevice::canOverlapMusic()
{
    return true;
}

bool iOSDevice::canShowVideoAd(const std::string&)
{
    return false;
}

bool iOSDevice::canCheckInstalledApps()
{
    return false;
}

bool iOSDevice::hasFullscreenSupport()
{
    return false;
}

bool iOSDevice::isFullscreen()
{
    return false;
}

void iOSDevice::toggleFullscreen() {}

bool iOSDevice::isReachableViaWiFi()
{
    return HostReachability::isReachableViaWiFi();
}
