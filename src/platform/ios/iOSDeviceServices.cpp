// Notifications, video and other services: reminders through the desktop's
// notifier, no push service.
#include "platform/ios/iOSDevice.h"

#include "core/ServiceHooks.h"
#include "graphics/ofImage.h"
#include "ofxiPhoneAppDelegate.h"
#include "core/Trace.h"
#include "core/EventDispatcher.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostMoviePlayer.h"
#include "platform/host/HostNotifications.h"
#include "platform/host/HostReachability.h"
#include "platform/host/HostWindow.h"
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
    // This desktop has no push service to register with: nothing offers the
    // switch. Payloads still come from a script or the launch option.
    return false;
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

void iOSDevice::scheduleBadgeNotification(int badge, unsigned secondsFromNow)
{
    if (notifications_ != nullptr)
        notifications_->scheduleBadge(badge, secondsFromNow, HostClock::wallSeconds());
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
    return getSocialNetwork() != nullptr;
}

bool iOSDevice::hasSystemLeaderboardsScreen()
{
    return hasLeaderboard();
}

bool iOSDevice::hasLeaderboard()
{
    return true;
}

// Music is mixed on channels of its own, so two play lists can crossfade.
bool iOSDevice::canOverlapMusic()
{
    return true;
}

bool iOSDevice::canShowVideoAd(const std::string&)
{
    return true;
}

// The ad manager's answer; false while none is installed.
bool iOSDevice::hasVideoAvail()
{
    return Device::isAdVideoReady();
}

// A movie: the host's full-screen player with its close button. A file that
// is there but cannot be played ends at once (not closed by the player).
bool iOSDevice::playVideo(const std::string& path, VideoPlaybackDelegate* delegate, bool)
{
    if (path.empty() || !HostFiles::exists(path) || HostFiles::isFolder(path))
        return false;
    switchMusicForMovie(true);
    std::string name = path.substr(path.rfind('/') + 1);
    ServiceHooks* hooks = ServiceHooks::instance();
    std::shared_ptr<const bool> alive =
        delegate != nullptr && hooks != nullptr ? hooks->videoDelegateLiveness(delegate) : nullptr;
    HostMoviePlayer::play(name, path, [delegate, alive, name](bool closedByUser) {
        Trace::write("device", "video " + name + " ended closed=" + (closedByUser ? "1" : "0"));
        switchMusicForMovie(false);
        ServiceHooks* ends = ServiceHooks::instance();
        if (alive != nullptr && *alive && ends != nullptr)
            ends->videoFinished(delegate, closedByUser);
    });
    Trace::write("device", "video " + name + " started");
    if (alive != nullptr && *alive && hooks != nullptr)
        hooks->videoStarted(delegate);
    return true;
}

bool iOSDevice::canShowInstallPromo()
{
    return true;
}

bool iOSDevice::canCheckInstalledApps()
{
    return false;
}

// A window on a desktop switches between windowed and full screen; a headless
// run has no window mode to switch and counts as full screen.
bool iOSDevice::hasFullscreenSupport()
{
    HostWindow* window = HostWindow::mainWindow();
    return window != nullptr && window->canSwitchFullscreen();
}

bool iOSDevice::isFullscreen()
{
    HostWindow* window = HostWindow::mainWindow();
    return window == nullptr || !window->canSwitchFullscreen() || window->isFullscreen();
}

void iOSDevice::toggleFullscreen()
{
    HostWindow* window = HostWindow::mainWindow();
    if (window != nullptr && window->toggleFullscreen())
        sendNamedEvent("e_change_window_mode");
}

bool iOSDevice::isReachableViaWiFi()
{
    return HostReachability::isReachableViaWiFi();
}
