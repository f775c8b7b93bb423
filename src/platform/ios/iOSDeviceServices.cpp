// Notifications, video and other services: not offered by this device yet.
#include "platform/ios/iOSDevice.h"

#include "platform/host/HostReachability.h"

void iOSDevice::logStatEvent(const std::string&, const std::string&) {}

int iOSDevice::loadImage(const std::string&, unsigned, ofImage*)
{
    return 1; // not loaded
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
