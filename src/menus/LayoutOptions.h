#pragma once

#include "core/EventListener.h"
#include "core/JMutex.h"
#include "core/WeakRef.h"
#include "ui/JButtonDelegate.h"
#include "ui/JCheckButtonDelegate.h"
#include "ui/Layout.h"

#include <map>
#include <string>

class JCheckButton;

// The options screen (class "LayoutOptions", the phone's): pairs of widgets
// named "..._on" and "..._off", one of them visible, for the sound effects,
// voices, music, kids-safe mode, in-game notifications, advertising (shown
// the other way round: "ads_off" while it is on), window mode, in-app flag and
// vibration; a click on either widget of a pair changes the option. The
// kids-safe buttons only open "PinCode". The check buttons "facebook",
// "twitter" and "googleplus" connect and disconnect social networks. Every
// change only marks the controls dirty; the next update redraws them once.
// The screen is the delegate of every button below it. Main thread only; a
// social connection result may come from the social manager's thread and is
// guarded by the pending lock.
class LayoutOptions : public Layout, public JButtonDelegate, public JCheckButtonDelegate, public EventListener {
public:
    LayoutOptions();
    ~LayoutOptions() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void buttonClicked(JButton* button) override;
    void checkButtonChanged(JCheckButton* button, const Confirmation& confirm) override;
    bool onEvent(const Event& event) override;

    // The answer of a social connection: status 0 is success; a success whose
    // message is "disconnected" counts as a failure. Dropped unless an options
    // screen is current.
    void onSocialConnectResult(const std::string& network, int status, const std::string& message);

    void setControlsDirty() { controlsDirty_ = true; }
    bool areControlsDirty() const { return controlsDirty_; }
    // How many times the controls were redrawn.
    int getRedrawCount() const { return redrawCount_; }
    // Whether a connection of the network waits for its answer.
    bool hasPendingSocial(const std::string& network);

protected:
    // Becomes the delegate of every button below it and the listener of the
    // social check buttons (on when connected); again whenever a pane comes.
    virtual void takeButtons();
    // Redraws every control once.
    virtual void updateControls();
    // Whether "e_change_window_mode" marks the controls dirty (the tablet's).
    virtual bool followsWindowMode() const { return false; }

private:
    struct PendingSocial {
        WeakRef<JCheckButton> button;
        Confirmation completion;
    };

    void updateNotificationControls();
    // Takes the network's entry out under the lock and settles it after unlocking.
    void completeSocial(const std::string& network, bool accept);
    // Flips a boolean key and answers its new value.
    static bool flip(const std::string& key);

    bool controlsDirty_ = false;
    int notificationMarker_ = 0;
    int redrawCount_ = 0;
    std::map<std::string, PendingSocial> pendingSocial_;
    JMutex pendingLock_;
};
