#pragma once

#include "ui/DialogDelegate.h"
#include "ui/JMessageBox.h"

#include <string>

// The box that invites the player to connect a social network, of the layout
// it is made with; it is its own dialog delegate. So far it only shows its
// layout and closes.
class MessageBoxFacebookGreeting : public JMessageBox, public DialogDelegate {
public:
    static inline const std::string kDefaultLayoutFile = "message_box/message_box_connect_facebook.xml";

    // An empty name stands for the Facebook layout.
    explicit MessageBoxFacebookGreeting(const std::string& layoutFile);

    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
};
