#pragma once

#include "core/EventListener.h"
#include "core/IReload.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "menus/NotificationInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

// The in-game notification log: every entry any subsystem adds, oldest first,
// and the count of entries added since the player last opened the log. At
// most the three newest entries wait for their pop-up; older ones count as
// shown. The log rewrites "notifications_save.xml" of the documents folder
// after every change, reads it when made and after a cloud save arrives
// (`IReload`), and saves it once more when destroyed. It has no bound.
// Made on the set-up thread before any screen uses it; main thread after.
class NotificationMng : public EventListener, public IReload {
public:
    static constexpr const char* kFileName = "notifications_save.xml";
    // The newest entries that may stay unshown.
    static constexpr int kUnshownKept = 3;

    // Reads the log file.
    NotificationMng();
    // Saves the log.
    ~NotificationMng() override;
    NotificationMng(const NotificationMng&) = delete;
    NotificationMng& operator=(const NotificationMng&) = delete;

    // Takes ownership of a new entry and saves; null, or an entry already in
    // the log, is ignored (nothing saved).
    void add(NotificationInfo* notification);
    // The oldest entry not shown yet; null when there is none.
    NotificationInfo* getFirstUnshown() const;
    // Marks an entry of the log shown and saves; a foreign entry changes nothing.
    void markShown(const NotificationInfo* notification);
    const std::vector<std::unique_ptr<NotificationInfo>>& getNotifications() const { return notifications_; }
    // Entries added since the count was last reset.
    int32_t getNewInLogCount() const { return newInLog_; }
    // Back to 0, and saves (also when it was 0).
    void resetNewInLogCount();

    // Writes the whole log; a file that keeps failing logs one line (the next
    // change or saveIfUnsaved writes again).
    void save();
    // Writes the log again when its last write failed and the pause after
    // that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false);
    // Empties the log and reads the file; a file that cannot be read leaves
    // the log empty and the count as it was.
    void load();
    void reload() override;
    // Deletes every entry; the count stays.
    void clear() { notifications_.clear(); }

    // The log acts on no event.
    bool onEvent(const Event& event) override;

private:
    std::vector<std::unique_ptr<NotificationInfo>> notifications_;
    int32_t newInLog_ = 0;
    WriteRetry saveRetry_{"notification log"};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
