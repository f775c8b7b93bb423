#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The reminders planned when the player leaves the game: texts about the
// package the player is on, open side packages and discovered elements, from
// "data/notifications.xml" and the string tables, after that file's
// intervals; a notice when a free hint has recharged or the light is full
// again. Every reminder fires between 12:00 and 21:59 local time. The plan is
// made once per departure (armed by cancelAll, used by schedule).
//
// Loaded on the set-up thread; main thread after.
class LocalNotificationManager {
public:
    struct NotificationText {
        std::string text;
        std::string action;
    };

    LocalNotificationManager() = default;

    // Reads the bundle file; a broken or missing file leaves no entries and
    // no intervals (one log line).
    void load(const std::string& path);
    // Cancels every scheduled reminder and arms the next plan.
    void cancelAll();
    // Plans the reminders once after cancelAll.
    void schedule();

    // Schedules a reminder `delay` seconds from now, moved into 12:00–21:59
    // local time. An empty body is dropped (one log line).
    void scheduleAt(const std::string& body, const std::string& action, uint64_t delay);
    void scheduleEpisodeNotifications();
    void scheduleHintNotifications();
    void schedulePentagramNotification();
    // (body, action) of a random text of the entry with the words put in.
    std::pair<std::string, std::string> composeText(const std::string& key, const std::vector<std::string>& words);
    // The sources then the results of the package's hint reaction.
    std::vector<std::string> collectReactionWords(const std::string& package);

    // The delay that moves `now + delay` into the daytime window (local time).
    static uint64_t daytimeDelay(int64_t now, uint64_t delay);

    bool isArmed() const { return armed_; }
    const std::vector<uint64_t>& getIntervals() const { return intervals_; }
    const std::map<std::string, std::vector<NotificationText>>& getEntries() const { return entries_; }
    const std::vector<std::string>& getElementEntries() const { return elementEntries_; }

private:
    std::map<std::string, std::vector<NotificationText>> entries_;
    std::vector<std::string> elementEntries_;
    bool armed_ = false;
    std::vector<uint64_t> intervals_;
};
