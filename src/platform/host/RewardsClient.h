#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the game needs of a rewards-platform client. Callbacks arrive on the
// main thread in a later frame, never inside the call that caused them.
class RewardsClient {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    virtual ~RewardsClient() = default;

    // Starts the client with the game's key; `started` reports success.
    virtual void initialise(const std::string& key, std::function<void(bool)> started) = 0;
    virtual void setRewardRedeemed(std::function<void()> callback) = 0;
    virtual void setShowPageRequested(std::function<void()> callback) = 0;
    virtual void reportAchievement(const std::string& id, const std::string& location,
                                   std::function<void()> done) = 0;
    // The player's account: false when there is none.
    virtual bool account(int64_t& points, std::string& email) const = 0;
    virtual bool isEnabled() const = 0;
    virtual size_t rewardCount() const = 0;
    // Achievement ids with their points, in the platform's order.
    virtual std::vector<std::pair<std::string, int64_t>> achievements() const = 0;
    // Shows or hides the reward page in the rectangle (window points: window
    // pixels over the screen's scale).
    virtual void showRewardPage(bool visible, const Rect& rect) = 0;
};
