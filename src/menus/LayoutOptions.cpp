/*
 * Ties the widgets of the options screen to stored settings, device features, audio and social
 * networks. A click or event changes the state first and then sets controlsDirty_; update later
 * reads all state afresh and redraws, so handlers do not touch the pairs themselves. Social
 * connections take longer: the check button's confirmation waits in pendingSocial_ until the
 * network answers. Subscriptions last from willAppear to didDisappear, and panes that arrive in
 * between have their buttons taken through onEvent.
 */
#include "menus/LayoutOptions.h"

#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "platform/audio/MusicManager.h"
#include "platform/audio/SoundManager.h"
#include "online/RemoteNotificationManager.h"
#include "screens/ScreenServices.h"
#include "social/SocialManager.h"
#include "ui/JButton.h"
#include "ui/JCheckButton.h"

#include <cstring>
#include <utility>

namespace layout_options_detail {

// Each string is both the name of the check button and the key given to SocialManager, so the two
// must stay equal.
const char* const kNetworks[] = {"facebook", "twitter", "googleplus"};

// A missing config reads as false, so the pairs then show their second widget.
bool readBool(const std::string& key)
{
    Config* config = ScreenServices::config();
    return config != nullptr && config->getBool(key);
}

// Shows `on` exactly when the value holds and `off` exactly when it does not.
void showPair(Widget& screen, const std::string& on, const std::string& off, bool value)
{
    // The two widgets are looked up separately, so a layout may contain just one of a pair, or
    // neither.
    if (Widget* widget = screen.findChild(on, true))
        widget->setVisible(value);
    if (Widget* widget = screen.findChild(off, true))
        widget->setVisible(!value);
}

// compare clips the range to the text's length, so a text shorter than the prefix is simply
// unequal: "on" against "bonus_" gives false and does not throw.
bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace layout_options_detail

LayoutOptions::LayoutOptions() = default;

LayoutOptions::~LayoutOptions()
{
    endLiveness();
    // Repeated here for a screen that is destroyed without having disappeared first.
    unsubscribeAll();
}

void LayoutOptions::willAppear()
{
    using namespace layout_options_detail;
    Layout::willAppear();
    takeButtons();
    // Nothing is drawn here; the first update after appearing does it.
    controlsDirty_ = true;
    subscribe("OPTIONS_UPDATE_CONTROLS");
    subscribe("event_remote_notification_token_changed");
    subscribe("e_change_window_mode");
    // A pane controller holds only its shown pane, and shows the first one a
    // little later: the buttons of a pane are taken when it comes.
    subscribe("event_widget_did_change");
}

void LayoutOptions::takeButtons()
{
    using namespace layout_options_detail;
    // Runs on appearing and again after each pane change, so whatever is done here must bear
    // repeating on the same buttons.
    setButtonDelegate(this, true);
    for (const char* network : kNetworks) {
        auto* check = findChildAs<JCheckButton>(network, true);
        if (check == nullptr)
            continue;
        check->setCheckDelegate(this);
        // A check still waiting for its answer is left alone, so a pane change in the middle of a
        // connection does not settle it early.
        if (!check->isPending() && SocialManager::instance().isConnected(network))
            check->setOn();
    }
}

void LayoutOptions::didDisappear()
{
    Layout::didDisappear();
    unsubscribeAll();
}

void LayoutOptions::update(JTime elapsed)
{
    Layout::update(elapsed);
    if (!controlsDirty_)
        return;
    updateControls();
    controlsDirty_ = false;
}

// Reads the key, stores the opposite and returns what was stored: true becomes false and false is
// returned. Callers pass the result on, so the running audio follows the setting. Without a config
// nothing is stored and the answer is false.
bool LayoutOptions::flip(const std::string& key)
{
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return false;
    const bool value = !config->getBool(key);
    config->setBool(key, value);
    return value;
}

void LayoutOptions::updateControls()
{
    using namespace layout_options_detail;
    ++redrawCount_;
    ScreenServices* services = ScreenServices::instance();
    SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr;
    showPair(*this, "sound_on", "sound_off", readBool("options_sound"));
    // The voice group is hidden when there is no sound manager or it counts no voices, whatever
    // the option says.
    if (Widget* voices = findChild("group_voice", true))
        voices->setVisible(sounds != nullptr && sounds->getVoiceCount() != 0);
    showPair(*this, "voice_on", "voice_off", readBool("options_voice"));
    showPair(*this, "music_on", "music_off", readBool("options_music"));
    showPair(*this, "kids_on", "kids_off", readBool("options_kids_safe"));
    showPair(*this, "notifications_on", "notifications_off", readBool("options_notifications"));
    Device* device = Device::instance();
    // The social checks sit in the general pane, not on the screen itself.
    // Facebook keeps the layout's visibility where the device offers it; without
    // that its check could only fail, so it goes.
    if (Widget* facebook = findChild("facebook", true))
        if (device == nullptr || !device->hasFacebookSupport())
            facebook->setVisible(false);
    // Unlike Facebook, these two are set in both directions on each redraw, so the layout's own
    // visibility does not last.
    if (Widget* twitter = findChild("twitter", true))
        twitter->setVisible(device != nullptr && device->hasTwitterSupport());
    if (Widget* google = findChild("googleplus", true))
        google->setVisible(device != nullptr && device->hasGooglePlusSupport());
    // Advertising shows the other way round: "ads_off" offers to switch it off.
    showPair(*this, "ads_off", "ads_on", readBool("ad_user_enabled"));
    // The window mode is read from the device, not the config. Without fullscreen support the pair
    // keeps the visibility it already has.
    if (device != nullptr && device->hasFullscreenSupport())
        showPair(*this, "fullscreen_on", "fullscreen_off", device->isFullscreen());
    showPair(*this, "inapps_on", "inapps_off", readBool("steam_inapp_enable"));
    showPair(*this, "vibration_on", "vibration_off", readBool("options_vibration"));
    updateNotificationControls();
}

// Shows the bonus widgets from the manager's state and reports a failed switch-on. The state alone
// cannot tell a failure from a plain "off", so notificationMarker_ brings along what the last
// token event said.
void LayoutOptions::updateNotificationControls()
{
    ScreenServices* services = ScreenServices::instance();
    Device* device = Device::instance();
    RemoteNotificationManager* manager = services != nullptr ? services->getRemoteNotificationManager() : nullptr;
    if (device == nullptr || !device->hasRemoteNotifications() || manager == nullptr) {
        for (const char* name : {"bonus", "bonus_on", "bonus_off"}) {
            if (Widget* widget = findChild(name, true))
                widget->setVisible(false);
        }
        return;
    }
    const int state = manager->getState();
    if (Widget* widget = findChild("bonus", true))
        widget->setVisible(true);
    if (Widget* widget = findChild("bonus_on", true))
        widget->setVisible(state == RemoteNotificationManager::kStateOn);
    if (Widget* widget = findChild("bonus_off", true))
        widget->setVisible(state != RemoteNotificationManager::kStateOn);
    // Marker 2 means the event text began with "on"; if the manager is nevertheless off, switching
    // on did not succeed and the player is told. services cannot be null here, since manager was
    // obtained from it.
    if (state == RemoteNotificationManager::kStateOff && notificationMarker_ == 2)
        services->showMessageBox(nullptr, 0, "MESSAGEBOX_FAIL_SET_BONUS", "DISMISS", "");
    // Used up by this redraw; otherwise the next one, caused by some unrelated click, would show
    // the same message again.
    notificationMarker_ = 0;
}

void LayoutOptions::buttonClicked(JButton* button)
{
    using namespace layout_options_detail;
    if (button == nullptr)
        return;
    const std::string name = button->getName();
    ScreenServices* services = ScreenServices::instance();
    if (name == "sound_on" || name == "sound_off") {
        const bool on = flip("options_sound");
        if (SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr) {
            sounds->setSoundsEnabled(on);
            // Requested after the switch, so the sample is played under the new setting rather
            // than the old one.
            sounds->playSound("new_element", false);
        }
    } else if (name == "voice_on" || name == "voice_off") {
        const bool on = flip("options_voice");
        if (SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr) {
            sounds->setVoicesEnabled(on);
            sounds->playVoice("new_element", false);
        }
    } else if (name == "music_on" || name == "music_off") {
        const bool on = flip("options_music");
        if (MusicManager* music = services != nullptr ? services->getMusicManager() : nullptr)
            music->setMusicEnabled(on);
    } else if (name == "kids_on" || name == "kids_off") {
        if (services != nullptr)
            services->changeLayout("PinCode", "crossfade");
        // No option has changed yet, so the controls are not marked dirty.
        return;
    } else if (name == "notifications_on" || name == "notifications_off" || name == "notifications_dummy") {
        flip("options_notifications");
    } else if (name.find("fullscreen_") != std::string::npos) {
        Device* device = Device::instance();
        if (device == nullptr || !device->hasFullscreenSupport())
            return;
        device->toggleFullscreen();
    } else if (name == "vibration_on" || name == "vibration_off") {
        flip("options_vibration");
    } else if (startsWith(name, "bonus_")) {
        // The visible widget names the present state, so the request is the opposite: "bonus_on"
        // sends "off" and "bonus_off" sends "on". The redraw is left to the event named in the
        // second parameter, which onEvent turns into a dirty mark.
        if (services != nullptr)
            services->runProgramCommand("setup_remote_notifications",
                                        {name == "bonus_on" ? "off" : "on", "OPTIONS_UPDATE_CONTROLS"});
        return;
    } else if (name == "ads_off" || name == "ads_on") {
        const bool on = flip("ad_user_enabled");
        sendNamedEvent("event_change_options_ads", EventValue(static_cast<Layout*>(this)), on ? "on" : "off");
    } else {
        // Other names, such as the "language_" buttons of the derived screen, change nothing here
        // and cause no redraw.
        return;
    }
    controlsDirty_ = true;
}

// Turning on is asynchronous: the confirmation is stored and run when the network answers. Any
// other state disconnects and confirms at once.
void LayoutOptions::checkButtonChanged(JCheckButton* button, const Confirmation& confirm)
{
    using namespace layout_options_detail;
    if (button == nullptr)
        return;
    const std::string network = button->getName();
    bool known = false;
    for (const char* name : kNetworks)
        known = known || network == name;
    if (!known)
        return;
    if (button->getCheckState() == JCheckButton::kTurningOn) {
        {
            // The entry is stored before connect, because an answer that came first would find
            // nothing to settle. The block ends the lock before the call, since an answer
            // delivered from inside connect takes the same lock in completeSocial.
            std::lock_guard<JMutex> guard(pendingLock_);
            pendingSocial_[network] = PendingSocial{WeakRef<JCheckButton>(button), confirm};
        }
        // The screen may be gone when the answer comes, so the callback holds a weak reference and
        // its own copy of the network name.
        WeakRef<LayoutOptions> self(this);
        SocialManager::instance().connect(network, [self, network](const ShareInfo&, int status,
                                                                   const std::string& message) {
            if (LayoutOptions* screen = self.get())
                screen->onSocialConnectResult(network, status, message);
        });
        return;
    }
    SocialManager::instance().disconnect(network);
    if (confirm)
        confirm(true);
    controlsDirty_ = true;
}

void LayoutOptions::onSocialConnectResult(const std::string& network, int status, const std::string& message)
{
    ScreenServices* services = ScreenServices::instance();
    Widget* current = services != nullptr ? services->getCurrentScreen() : nullptr;
    // The cast also accepts screens derived from this one, such as the tablet's.
    if (dynamic_cast<LayoutOptions*>(current) == nullptr)
        return;
    // Status 0 with an empty message is accepted; status 0 with "disconnected", or status 1 with
    // any message, is refused.
    if (status != 0 || message == "disconnected") {
        completeSocial(network, false);
        return;
    }
    completeSocial(network, true);
    controlsDirty_ = true;
}

void LayoutOptions::completeSocial(const std::string& network, bool accept)
{
    PendingSocial entry;
    {
        std::lock_guard<JMutex> guard(pendingLock_);
        auto found = pendingSocial_.find(network);
        if (found == pendingSocial_.end())
            return;
        entry = std::move(found->second);
        // Taken out before it is settled, so a second answer for the same network finds no entry
        // and the confirmation does not run twice.
        pendingSocial_.erase(found);
    }
    // Settled after unlocking: the button's change may reach this screen again.
    if (entry.button && entry.completion)
        entry.completion(accept);
}

bool LayoutOptions::hasPendingSocial(const std::string& network)
{
    std::lock_guard<JMutex> guard(pendingLock_);
    return pendingSocial_.count(network) != 0;
}

bool LayoutOptions::onEvent(const Event& event)
{
    if (event.name == "OPTIONS_UPDATE_CONTROLS") {
        controlsDirty_ = true;
    } else if (event.name == "event_remote_notification_token_changed") {
        const char* text = event.data.text();
        const std::string value = text != nullptr ? text : "";
        // rfind at position 0 is a prefix test: "on" gives 2, "off" gives 1, anything else,
        // including an event without text, gives 0. updateNotificationControls reads the marker at
        // the next redraw.
        notificationMarker_ = value.rfind("on", 0) == 0 ? 2 : value.rfind("off", 0) == 0 ? 1 : 0;
        controlsDirty_ = true;
    } else if (event.name == "event_widget_did_change") {
        // A virtual call, so the derived screen also takes and marks its language buttons when a
        // pane arrives.
        takeButtons();
        controlsDirty_ = true;
    } else if (event.name == "e_change_window_mode") {
        if (followsWindowMode())
            controlsDirty_ = true;
    }
    return false;
}
