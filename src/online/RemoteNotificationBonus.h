#pragma once

#include "online/RemoteNotification.h"
#include "ui/DialogDelegate.h"

// A bonus: its pack is granted through the bonus checker's reward box. The
// handler is done at once; the box holds it weakly, so the box may outlive it.
class RemoteNotificationBonus : public RemoteNotification, public DialogDelegate {
public:
    void handle(const std::string& origin, const std::string& parameters) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
};
