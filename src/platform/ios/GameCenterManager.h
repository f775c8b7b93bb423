#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class HostGameNetwork;

// The process-wide bridge to the platform's achievement and leaderboard
// service (on the desktop the local HostGameNetwork). Reports are dropped
// unless the last sign-in succeeded; the views open whatever the sign-in.
// Reports may come from any thread; sign-in and views on the main thread.
class GameCenterManager {
public:
    // Made on first use (under a lock) and never freed.
    static GameCenterManager& sharedGameCenterManager();
    GameCenterManager(const GameCenterManager&) = delete;
    GameCenterManager& operator=(const GameCenterManager&) = delete;

    // Signs the local player in again: reports stop until the answer.
    void authenticateLocalPlayer();
    void authenticateHandler(bool failed);
    bool gcSuccess() const { return gcSuccess_.load(); }

    void reportScore(int64_t score, const std::string& category);
    void reportAchievementIdentifier(const std::string& identifier, float percent, bool withBanner = false);
    void showAchievementsFromViewController();
    // An empty category shows every leaderboard.
    void showLeaderboards(const std::string& category);

    HostGameNetwork& network() { return *network_; }

private:
    explicit GameCenterManager(const std::string& documentsFolder);

    std::unique_ptr<HostGameNetwork> network_;
    std::atomic<bool> gcSuccess_{false};
};
