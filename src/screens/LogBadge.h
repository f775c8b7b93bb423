#pragma once

#include <cstdint>
#include <string>

class Widget;

// The badge over the game screens' toolbar button "log" (toolbar › log ›
// badge): the picture of the number of new log entries, none for 0. Holds one
// image-cache reference for the picture it shows and gives it back before
// taking another. Main thread only.
class LogBadge {
public:
    LogBadge() = default;
    LogBadge(const LogBadge&) = delete;
    LogBadge& operator=(const LogBadge&) = delete;
    ~LogBadge();

    // Shows the picture for the count on the screen's badge (none for 0 or
    // less: a log file may hold any count); nothing when that picture shows
    // already or the screen has no badge.
    void show(Widget& screen, int32_t newCount);
    // Shows the count of new entries in the notification log.
    void refresh(Widget& screen);
    // Empties the screen's badge and gives its picture back.
    void release(Widget& screen);

    const std::string& getPicture() const { return picture_; }

private:
    void giveBack();

    std::string picture_;
    bool held_ = false;
};
