#pragma once

#include "social/GameSocialNetwork.h"
#include "ui/DialogDelegate.h"
#include "ui/JMessageBox.h"

#include <cstdint>
#include <string>

// The box that invites the player to connect Facebook ("connect_facebook",
// the default layout) or the platform's game network ("connect_googleplus").
// It is its own dialog delegate and the delegate of its connect buttons and
// "close_button". A connect button leaves the box up: the connection's
// completion takes down whatever dialog then shows; yes does as
// "connect_facebook".
class MessageBoxFacebookGreeting : public JMessageBox, public DialogDelegate {
public:
    static inline const std::string kDefaultLayoutFile = "message_box/message_box_connect_facebook.xml";

    // An empty name stands for the Facebook layout.
    explicit MessageBoxFacebookGreeting(const std::string& layoutFile);

    void willAppear() override;
    void onButtonClicked(JButton* button) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // Dismisses the dialog the program's queue shows now, if any.
    static void dismissShownDialog();

private:
    void connectFacebook();

    // The data of the game network's connect event; it takes down the dialog
    // shown when it runs, whichever that is.
    GameSocialNetwork::Completion gameNetworkCompletion_;
};
