#pragma once

#include "menus/NotificationInfo.h"

#include <memory>
#include <vector>

// The in-game notification log. For now it keeps what is added, oldest first,
// for the screens and tests that look; the log file and the pop-ups come with
// the menu screens.
class NotificationMng {
public:
    NotificationMng() = default;
    NotificationMng(const NotificationMng&) = delete;
    NotificationMng& operator=(const NotificationMng&) = delete;

    // Takes ownership; null is ignored.
    void add(NotificationInfo* notification);
    const std::vector<std::unique_ptr<NotificationInfo>>& getNotifications() const { return notifications_; }
    // Entries added since the count was last reset (the screens show at most 3 of them).
    unsigned getNewInLogCount() const { return newInLog_; }
    void resetNewInLogCount() { newInLog_ = 0; }
    // Deletes every entry (a reload of the log begins so).
    void clear() { notifications_.clear(); }

private:
    std::vector<std::unique_ptr<NotificationInfo>> notifications_;
    unsigned newInLog_ = 0;
};
