#pragma once

#include "online/RemoteNotification.h"

// A reminder: the platform already showed its alert; nothing more to do.
class RemoteNotificationReminder : public RemoteNotification {
public:
    void handle(const std::string& origin, const std::string& parameters) override;
};
