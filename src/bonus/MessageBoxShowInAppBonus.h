#pragma once

#include "ui/JMessageBox.h"

#include <string>

// STAND-IN for the in-app bonus box until the bonuses and offers land: the
// box of "message_box/message_box_inapp_bonus.xml" that tells about the bonus
// of the store's offers. It is never due here (tests may say it is). Its
// owner replaces it.
class MessageBoxShowInAppBonus : public JMessageBox {
public:
    static inline const std::string kLayoutFile = "message_box/message_box_inapp_bonus.xml";

    explicit MessageBoxShowInAppBonus(const std::string& layoutFile = kLayoutFile);

    // Whether the box is due now.
    static bool shouldShow();
    static void setShouldShowForTests(bool due);

private:
    static bool due_;
};
