/*
 * Records how the game was launched, routes push payloads to RemoteNotificationManager, and plans
 * or cancels local reminders. The payload lists, the launch source and the push manager's pointer
 * share pushLock_. A launch payload that comes before createRemoteNotifications waits in
 * heldLaunchPayload_; once the manager exists but set-up still runs, payloads queue in
 * heldPayloads_ until deliverHeldPayloads hands them over. Later ones go straight to the manager,
 * outside the lock. Reminders are scheduled on leaving and cancelled on return, and a return
 * before their manager exists puts the cancel off through enqueue.
 */
#include "application/Application.h"

#include "application/ApplicationDetail.h"
#include "animation/EffectorClasses.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/FileNames.h"
#include "addons/ofxDirList.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "graphics/FontManager.h"
#include "graphics/uniMapper.h"
#include "resources/Localization.h"
#include "resources/QuoteManager.h"
#include "graphics/PostProcess.h"
#include "menus/NotificationMng.h"
#include "model/GameClasses.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "model/ModelEventTexts.h"
#include "model/conditions/ConditionClasses.h"
#include "online/LocalNotificationManager.h"
#include "online/RemoteNotificationManager.h"
#include "online/SaveConverter.h"
#include "resources/PlistReader.h"
#include "shop/ShopClasses.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTexture.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "resources/CocoaDownloadManager.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "graphics/ElementImagesManager2.h"
#include "core/Trace.h"
#include "ui/Dialog.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"
#include "ui/Layout.h"
#include "ui/LayoutClasses.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/TransitionClasses.h"
#include "ui/WidgetClasses.h"
#include "utils/ofUtils.h"
#include <GLES/gl.h>
#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>

// ------------------------------------------------------------------ launch sources and payloads

void Application::handleLaunchNotification(const std::string& payload)
{
    // The manager is reached only on the main thread once set-up is over (its
    // set-up step hands over a payload held from before it existed).
    RemoteNotificationManager* manager = nullptr;
    {
        // The block ends the lock before handOverPayload runs. std::mutex is not recursive, so a
        // payload whose handling asks for getLaunchSource or getRemoteNotifications would
        // otherwise block on itself.
        std::lock_guard<std::mutex> guard(pushLock_);
        // Set before the readiness test, so a launch by push is on record even while its payload
        // still waits. The values used are 0 for none, 1 for a push and 2 for a local
        // notification.
        launchNotificationSeen_ = 1;
        if (!pushHandlerReady_) {
            // There is one slot, so a second launch payload before the manager exists replaces the
            // first.
            heldLaunchPayload_ = payload;
            return;
        }
        remoteNotifications_.push_back(payload);
        // The second test keeps the order of arrival: if A is still held when set-up completes, B
        // queues behind it instead of overtaking it.
        if (!setupComplete_.load(std::memory_order_acquire) || !heldPayloads_.empty()) {
            heldPayloads_.emplace_back(payload, true);
            return;
        }
        manager = remoteNotificationManager_.get();
    }
    if (manager != nullptr)
        handOverPayload(*manager, payload, true);
}

// Takes the same route as handleLaunchNotification but leaves the launch source alone, and a
// payload that comes before the manager exists is dropped, not held.
void Application::handleRemoteNotification(const std::string& payload)
{
    RemoteNotificationManager* manager = nullptr;
    {
        std::lock_guard<std::mutex> guard(pushLock_);
        if (!pushHandlerReady_) {
            ofLog(OF_LOG_VERBOSE, "Push payload: no push manager yet; dropped");
            return;
        }
        // Listed on arrival, even if the payload is then held, so getRemoteNotifications can show
        // payloads the manager has not run yet.
        remoteNotifications_.push_back(payload);
        if (!setupComplete_.load(std::memory_order_acquire) || !heldPayloads_.empty()) {
            heldPayloads_.emplace_back(payload, false);
            return;
        }
        manager = remoteNotificationManager_.get();
    }
    if (manager != nullptr)
        handOverPayload(*manager, payload, false);
}

void Application::deliverHeldPayloads()
{
    std::vector<std::pair<std::string, bool>> held;
    RemoteNotificationManager* manager = nullptr;
    {
        std::lock_guard<std::mutex> guard(pushLock_);
        // The swap empties the shared list in one step under the lock, so each held payload is
        // handed over once, and the loop below can run unlocked on its own copy.
        held.swap(heldPayloads_);
        manager = remoteNotificationManager_.get();
    }
    if (manager == nullptr)
        return;
    for (const auto& [payload, launched] : held)
        handOverPayload(*manager, payload, launched);
}

void Application::markLaunchedFromLocalNotification()
{
    std::lock_guard<std::mutex> guard(pushLock_);
    // Overwrites a 1 left by an earlier push launch; the last source recorded wins.
    launchNotificationSeen_ = 2;
}

void Application::clearLaunchSource()
{
    std::lock_guard<std::mutex> guard(pushLock_);
    launchNotificationSeen_ = 0;
}

int Application::getLaunchSource() const
{
    std::lock_guard<std::mutex> guard(pushLock_);
    return launchNotificationSeen_;
}

// Returns a copy made under the lock. It is empty again once createRemoteNotifications has passed
// the payload on.
std::string Application::getHeldLaunchPayload() const
{
    std::lock_guard<std::mutex> guard(pushLock_);
    return heldLaunchPayload_;
}

std::vector<std::string> Application::getRemoteNotifications() const
{
    std::lock_guard<std::mutex> guard(pushLock_);
    return remoteNotifications_;
}

void Application::createRemoteNotifications()
{
    // Payloads reach the game whether or not the device can register for
    // them (here a script or the launch option hands them over): the manager
    // always runs them; it registers only where the device has pushes.
    auto manager = std::make_unique<RemoteNotificationManager>();
    // Under the lock, so no payload reaches the manager before the held one.
    std::lock_guard<std::mutex> guard(pushLock_);
    if (!heldLaunchPayload_.empty()) {
        remoteNotifications_.push_back(heldLaunchPayload_);
        // This call runs with pushLock_ held, unlike the other hand-overs, so nothing it reaches
        // may call a method that takes the lock.
        handOverPayload(*manager, heldLaunchPayload_, true);
    }
    heldLaunchPayload_.clear();
    remoteNotificationManager_ = std::move(manager);
    // Set under the same lock as the pointer above, so no thread finds the flag true while the
    // manager is still missing.
    pushHandlerReady_ = true;
}

RemoteNotificationManager* Application::getRemoteNotificationManager() const
{
    std::lock_guard<std::mutex> guard(pushLock_);
    return remoteNotificationManager_.get();
}

// ------------------------------------------------------------------ local reminders

void Application::planRemindersOnLeaving()
{
    Device* device = Device::instance();
    if (device != nullptr && device->hasLocalNotifications() && localNotifications_ && config_ != nullptr &&
        config_->getBool(cfgkey::options_notifications))
        localNotifications_->schedule();
}

void Application::cancelRemindersOnReturn()
{
    Device* device = Device::instance();
    if (device == nullptr || !device->hasLocalNotifications())
        return;
    // The options_notifications setting is not consulted here, unlike in planning: reminders
    // scheduled before the player turned it off are cancelled too.
    if (localNotifications_)
        localNotifications_->cancelAll();
    else
        enqueue(&Application::cancelRemindersOnceMade);
}

void Application::cancelRemindersOnceMade()
{
    // Tested again because the queued call may run while the reminders' manager is still missing;
    // it then does nothing.
    if (localNotifications_)
        localNotifications_->cancelAll();
}
