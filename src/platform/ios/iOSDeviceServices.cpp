// Notifications, video and other services: reminders through the desktop's
// notifier, no push service.
#include "platform/ios/iOSDevice.h"

#include "graphics/ofImage.h"
#include "ofxiPhoneAppDelegate.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostNotifications.h"
#include "platform/host/HostReachability.h"
#include "platform/host/MainThreadQueue.h"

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
    return true;
}

void iOSDevice::setRemoteNotificationsEnabled(bool enabled)
{
    // A new token would come from registering; this desktop has no push
    // service, so registering fails on the next frame.
    setConfigString("social_net_PushToken", std::string());
    if (enabled) {
        MainThreadQueue::instance().post([] {
            ofxiPhoneAppDelegate* delegate = ofxiPhoneAppDelegate::instance();
            if (delegate != nullptr)
                delegate->didFailToRegisterForRemoteNotifications("remote notifications are not available on this host");
        });
    }
}

bool iOSDevice::areRemoteNotificationsEnabled()
{
    return false;
}

bool iOSDevice::hasLocalNotifications()
{
    return true;
}

void iOSDevice::scheduleLocalNotification(const std::string& text, const std::string& action, unsigned secondsFromNow)
{
    if (notifications_ != nullptr)
        notifications_->schedule(text, action, secondsFromNow, HostClock::wallSeconds());
}

void iOSDevice::cancelLocalNotifications()
{
    if (notifications_ != nullptr)
        notifications_->cancelAll();
}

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
