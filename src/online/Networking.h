#pragma once

#include <cstdint>
#include <string>

class NetworkingDelegate;

// STAND-IN for the client of the game's own server until it lands: it knows
// the common query of every server address and counts the reward requests it
// is asked for, with one debug line each; it sends nothing. Main thread only.
class Networking {
public:
    // The store tag of the common query.
    static constexpr const char* kStoreTag = "appstore";

    // The delegate hears the server's replies (none come from this stand-in).
    explicit Networking(NetworkingDelegate* delegate = nullptr);
    Networking(const Networking&) = delete;
    Networking& operator=(const Networking&) = delete;

    // "udid=...&version=...&platform=...&store=...&game_type=...&game_id=..."
    // from the device, values unchanged; empty without a device.
    static std::string commonQuery();
    // The "reward" request: counted, one debug line.
    void requestReward();
    uint64_t getRewardRequestCount() const { return rewardRequests_; }
    NetworkingDelegate* getDelegate() const { return delegate_; }

private:
    NetworkingDelegate* delegate_ = nullptr;
    uint64_t rewardRequests_ = 0;
};
