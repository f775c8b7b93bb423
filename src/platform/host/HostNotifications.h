#pragma once

#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "platform/host/HostLog.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Local reminders on the desktop. Each is kept in "host/notifications.json"
// under the documents folder (owner-only, written atomically) with its fire
// time in seconds. Where the user's service manager answers (asked once, with
// nothing of the answer printed), a transient timer "zemble-orin-notify-ID"
// set up by `systemd-run --user` shows it through `notify-send` even while the
// game is closed; otherwise (one log line) update() shows due reminders while
// the game runs. Reminders already past due when the game
// starts are dropped. Badge-only reminders are kept and dropped alike, never shown. Texts reach the notifier with "&", "<" and ">" escaped.
// A file that cannot be written is logged once and written again after a
// pause, or when the game ends.
class HostNotifications {
public:
    struct Entry {
        uint64_t id = 0;
        int64_t fireTime = 0; // seconds since 1970
        std::string body;
        std::string action;
        bool timer = false; // a user timer shows it
        // The application icon's badge number it sets (0 for none); a
        // badge-only reminder has no text and is never shown.
        int badge = 0;
        bool badgeOnly = false;
    };

    // Reads the file; past-due and unreadable entries are dropped (one log line).
    HostNotifications(const std::string& documentsFolder, int64_t now);
    // Ends the running tools first: their exit reports refer to this object.
    ~HostNotifications();

    void schedule(const std::string& body, const std::string& action, unsigned secondsFromNow, int64_t now);
    // A reminder that only sets the icon's badge number; no timer, nothing shown.
    void scheduleBadge(int badge, unsigned secondsFromNow, int64_t now);
    // Empties the file and stops every user timer of the game.
    void cancelAll();
    // Shows the due reminders that no timer shows, and writes the file again
    // when its last write failed and the pause is over; once per loop step.
    void update(int64_t now);

    std::vector<Entry> entries() const;

    // "&", "<" and ">" as entities (the notifier reads markup).
    static std::string escapeMarkup(const std::string& text);
    // The entries of a file's text; false when it is not a readable list.
    static bool parse(const std::string& text, std::vector<Entry>& out);
    static std::string serialize(const std::vector<Entry>& entries);

private:
    void save();
    void timerFailed(uint64_t id);
    // Whether the user's service manager answers: asked on first use (the
    // caller waits, at most the tools' time bound), then remembered.
    bool serviceManagerAnswers();

    std::string path_;
    std::mutex saveLock_; // taken before lock_
    WriteRetry saveRetry_{"notifications", HostLog::line};
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    std::once_flag managerAsked_;
    bool managerAnswers_ = false; // set once, inside managerAsked_'s call
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
