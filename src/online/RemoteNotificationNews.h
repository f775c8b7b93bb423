#pragma once

#include "online/RemoteNotification.h"
#include "ui/DialogDelegate.h"

#include <string>
#include <vector>

// News: a message box with the message and either one "DISMISS" button or an
// action button that runs one of the program's command words (through the
// program's command handler only) and a cancel button. Done when the box closes.
class RemoteNotificationNews : public RemoteNotification, public DialogDelegate {
public:
    void handle(const std::string& origin, const std::string& parameters) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    const std::string& getAction() const { return action_; }
    const std::vector<std::string>& getActionParams() const { return actionParams_; }

private:
    std::string action_;
    std::vector<std::string> actionParams_;
};
