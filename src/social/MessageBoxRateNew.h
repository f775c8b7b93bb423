#pragma once

#include "ui/JMessageBox.h"

#include <string>

// The box that asks the player to rate the game, of the layout it is made
// with. So far it only shows its layout and closes.
class MessageBoxRateNew : public JMessageBox {
public:
    static inline const std::string kDefaultLayoutFile = "message_box/message_box_rate_new.xml";

    // An empty name stands for the default layout.
    explicit MessageBoxRateNew(const std::string& layoutFile);
};
