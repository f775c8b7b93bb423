#pragma once

#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "platform/host/HostLog.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The platform's achievement and leaderboard service on the desktop: a local
// record. Sign-in answers on the next frame (signed in, unless the setting
// ZEMBLE_ORIN_GAME_NETWORK is "off"). Achievement reports (id -> percent) and
// scores (board -> best score) are kept in "host/game_network.json" under the
// documents folder (owner-only, written atomically); they are accepted from
// any thread. A record that cannot be written is logged once and written
// again by a host step after a pause, or when the game ends. The views are a
// modal overlay listing what was recorded.
class HostGameNetwork {
public:
    // An empty folder keeps the record in memory only.
    explicit HostGameNetwork(const std::string& documentsFolder);
    ~HostGameNetwork();
    HostGameNetwork(const HostGameNetwork&) = delete;
    HostGameNetwork& operator=(const HostGameNetwork&) = delete;

    // Answers `done` on the main thread's next drain with whether sign-in worked.
    void authenticate(std::function<void(bool signedIn)> done);
    // Whether the setting lets a sign-in succeed.
    static bool isEnabled();

    void recordAchievement(const std::string& id, float percent);
    // Keeps the best score of the board.
    void recordScore(const std::string& board, int64_t score);
    std::map<std::string, float> achievements() const;
    std::map<std::string, int64_t> scores() const;
    // Writes the record again when its last write failed and the pause after
    // that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false);

    // Main thread: the views over the game. An empty board lists every board.
    void showAchievements();
    void showLeaderboard(const std::string& board);

    // The file's text for a record, and back; false for a text that is not one.
    static std::string serialize(const std::map<std::string, float>& achievements,
                                 const std::map<std::string, int64_t>& scores);
    static bool parse(const std::string& text, std::map<std::string, float>& achievements,
                      std::map<std::string, int64_t>& scores);
    // A percent as the trace and the views write it: "100", "12.5".
    static std::string percentText(float percent);

private:
    void save();

    std::string path_;
    std::mutex saveLock_; // taken before lock_
    mutable std::mutex lock_;
    std::map<std::string, float> achievements_;
    std::map<std::string, int64_t> scores_;
    WriteRetry saveRetry_{"game network", HostLog::line};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
