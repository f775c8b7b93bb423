/*
 * Queues push messages as ready-made handlers and runs them one by one, skipping numbers already
 * recorded in the configuration. Messages enter through enqueue(); runPending() is called on a
 * layout change or when a message arrives over a settled screen. The same class keeps the push
 * state: the constructor matches the device to the saved choice, the toggle box changes both, and
 * a token change settles whether the state is on or off.
 */
#include "online/RemoteNotificationManager.h"

#include "core/CSVParser.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/StringUtils.h"
#include "online/Networking.h"
#include "online/RemoteNotification.h"
#include "screens/ScreenServices.h"
#include "ui/JMessageBox.h"
#include "ui/Widget.h"

#include <set>

namespace remotemanager_detail {

constexpr uint64_t kTagSwitchOn = 2;
constexpr uint64_t kTagSwitchOff = 3;

// Reads the first row only and skips cells that are not plain digits: "3,x,12" gives 3 and 12.
std::set<uint64_t> readProcessed(Config& config)
{
    std::set<uint64_t> numbers;
    CSVParser parser(',', '"');
    parser.parseString(config.getString(cfgkey::processed_remote_notifications));
    if (parser.getRowCount() == 0)
        return numbers;
    for (int column = 0; column < parser.getColumnCount(0); ++column) {
        const std::string& cell = parser.getCell(column, 0);
        bool ok = !cell.empty() && cell.find_first_not_of("0123456789") == std::string::npos;
        const unsigned long value = ok ? parseULong(cell, ok) : 0;
        if (ok)
            numbers.insert(value);
    }
    return numbers;
}

// The set is sorted and free of duplicates, so 12 and 3 are written as "3,12".
std::string writeProcessed(const std::set<uint64_t>& numbers)
{
    std::string text;
    for (uint64_t number : numbers) {
        if (!text.empty())
            text += ",";
        text += ulongToString(number);
    }
    return text;
}

} // namespace remotemanager_detail

using namespace remotemanager_detail;

RemoteNotificationManager::RemoteNotificationManager()
{
    Device* device = Device::instance();
    Config* config = ScreenServices::config();
    if (device != nullptr && config != nullptr && device->hasRemoteNotifications()) {
        const bool enabled = device->areRemoteNotificationsEnabled();
        // With no choice saved yet, the device's current setting becomes the choice, and the
        // comparison below finds no difference.
        if (config->getString(cfgkey::config_remote_notification_state).empty())
            config->setBool(cfgkey::config_remote_notification_state, enabled);
        const bool wanted = config->getBool(cfgkey::config_remote_notification_state);
        if (enabled != wanted) {
            device->setRemoteNotificationsEnabled(wanted);
            // Switching on is complete only when a token arrives, so the state waits for the token
            // event.
            state_ = wanted ? kStateWaiting : kStateOff;
        } else {
            state_ = wanted ? kStateOn : kStateOff;
        }
    }
    subscribe(kEventLayoutDidChange);
    subscribe(kEventRemoteNotificationTokenChanged);
}

RemoteNotificationManager::~RemoteNotificationManager()
{
    endLiveness();
    unsubscribeAll();
}

bool RemoteNotificationManager::addLaunchNotification(const std::string& id, uint64_t number,
                                                      const std::string& parameters)
{
    return enqueue("launched", id, number, parameters);
}

void RemoteNotificationManager::addReceivedNotification(const std::string& id, uint64_t number,
                                                        const std::string& parameters)
{
    if (!enqueue("received", id, number, parameters))
        return;
    ScreenServices* services = ScreenServices::instance();
    Widget* screen = services != nullptr ? services->getCurrentScreen() : nullptr;
    // Over an intermediate screen the message stays queued until a later layout change.
    if (screen != nullptr && !screen->isIntermediate())
        runPending();
}

bool RemoteNotificationManager::enqueue(const std::string& origin, const std::string& id, uint64_t number,
                                        const std::string& parameters)
{
    // The factory's raw pointer passes to the entry's unique_ptr below; an unknown kind leaves the
    // queue untouched.
    RemoteNotification* handler = im::Factory::create<RemoteNotification>("remote_notification_" + id);
    if (handler == nullptr)
        return false;
    PendingNotification entry;
    entry.handler.reset(handler);
    entry.number = number;
    entry.origin = origin;
    entry.parameters = parameters;
    pending_.push_back(std::move(entry));
    return true;
}

void RemoteNotificationManager::runPending()
{
    // An unfinished handler blocks the queue. A finished one is kept until the next call and
    // destroyed here.
    if (current_) {
        if (!current_->isFinished())
            return;
        current_.reset();
    }
    Config* config = ScreenServices::config();
    if (pending_.empty() || config == nullptr)
        return;
    std::set<uint64_t> processed = readProcessed(*config);
    // This also drops repeats within the queue: if two messages carry number 7, the first runs and
    // is recorded, and the second is removed on a later call.
    while (!pending_.empty() && processed.count(pending_.front().number) != 0)
        pending_.pop_front();
    if (pending_.empty())
        return;
    PendingNotification entry = std::move(pending_.front());
    pending_.pop_front();
    // The handler becomes current_ before it runs, so it outlives this call and can finish later.
    current_ = std::move(entry.handler);
    // The number is recorded with whatever the handler granted in one write of
    // the configuration: a message runs at most once more after a crash.
    current_->handle(entry.origin, entry.parameters);
    processed.insert(entry.number);
    config->setString(cfgkey::processed_remote_notifications, writeProcessed(processed));
}

bool RemoteNotificationManager::onEvent(const Event& event)
{
    if (event.name == kEventLayoutDidChange) {
        runPending();
    } else if (event.name == kEventRemoteNotificationTokenChanged) {
        Config* config = ScreenServices::config();
        // The state follows the saved token, but the server is told in either case, also when the
        // token has become empty.
        const bool haveToken = config != nullptr && !config->getString(cfgkey::social_net_PushToken).empty();
        state_ = haveToken ? kStateOn : kStateOff;
        ScreenServices* services = ScreenServices::instance();
        if (Networking* server = services != nullptr ? services->getNetworking() : nullptr)
            server->requestSetToken();
    }
    return false;
}

void RemoteNotificationManager::showToggleBox(bool on, const std::string& replyEvent)
{
    // Kept until the box closes, since the answer arrives later in dialogDidClose(). A second call
    // replaces it.
    replyEvent_ = replyEvent;
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(this, on ? kTagSwitchOn : kTagSwitchOff,
                                 on ? "MESSAGEBOX_SET_BONUSES_ON" : "MESSAGEBOX_SET_BONUSES_OFF", "MESSAGEBOX_YES",
                                 "MESSAGEBOX_NO");
}

void RemoteNotificationManager::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // kResultRight, or a dialog of another type, leaves everything as it was; any other result
    // counts as agreement.
    if (box == nullptr || box->getResult() == JMessageBox::kResultRight)
        return;
    Device* device = Device::instance();
    Config* config = ScreenServices::config();
    if (tag == kTagSwitchOn) {
        if (config != nullptr)
            config->setString(cfgkey::config_remote_notification_state, "1");
        if (device != nullptr)
            device->setRemoteNotificationsEnabled(true);
        // The token event later moves this to on, or to off if no token is saved.
        state_ = kStateWaiting;
    } else if (tag == kTagSwitchOff) {
        if (device != nullptr)
            device->setRemoteNotificationsEnabled(false);
        if (config != nullptr)
            config->setString(cfgkey::config_remote_notification_state, "0");
        state_ = kStateOff;
    } else {
        // An unknown tag returns before the reply event is sent.
        return;
    }
    if (!replyEvent_.empty())
        sendNamedEvent(replyEvent_, EventValue(this));
}
