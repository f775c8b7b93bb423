#pragma once

#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "platform/host/HostLog.h"
#include "platform/host/RewardsClient.h"

#include <memory>
#include <string>
#include <vector>

class HouseRewardsPage;

// The local stand-in of the rewards platform: enabled once initialised with
// a key; its rewards and achievements (with their points) come from the
// bundle's "ads/house_rewards.json" ({"rewards": [...], "achievements":
// {"ID": points, ...}}); the player's account (points, an empty e-mail) lives
// in a documents file written atomically and owner-only, each achievement
// credited once, in the same write as its points. An account that cannot be
// written is kept in memory, stands for the file's and is written again
// through the write registry. Nothing reaches a network. Main thread only.
class HouseRewardsClient : public RewardsClient {
public:
    // `catalogueText`: the catalogue's JSON; `accountPath`: the account file.
    HouseRewardsClient(const std::string& catalogueText, std::string accountPath);
    ~HouseRewardsClient() override;

    void initialise(const std::string& key, std::function<void(bool)> started) override;
    void setRewardRedeemed(std::function<void()> callback) override { redeemed_ = std::move(callback); }
    void setShowPageRequested(std::function<void()> callback) override { showPage_ = std::move(callback); }
    void reportAchievement(const std::string& id, const std::string& location, std::function<void()> done) override;
    bool account(int64_t& points, std::string& email) const override;
    bool isEnabled() const override { return enabled_; }
    size_t rewardCount() const override { return rewards_.size(); }
    std::vector<std::pair<std::string, int64_t>> achievements() const override { return achievements_; }
    void showRewardPage(bool visible, const Rect& rect) override;

private:
    struct Account {
        int64_t points = 0;
        std::vector<std::string> credited;
    };
    Account readAccount() const;
    // True when written; otherwise the account is kept in memory to be
    // written again.
    bool writeAccount(const Account& account);
    void saveIfUnsaved(bool ending);

    std::vector<std::string> rewards_;
    std::vector<std::pair<std::string, int64_t>> achievements_;
    std::string accountPath_;
    // The account last read from the file or given to it (`held_`), which
    // stands while it is still to be written (`unsaved_`) or the file is gone.
    mutable Account account_;
    mutable bool held_ = false;
    bool unsaved_ = false;
    WriteRetry retry_{"house rewards", HostLog::line};
    WriteRegistry::Registration writes_;
    bool enabled_ = false;
    std::function<void()> redeemed_;
    std::function<void()> showPage_;
    HouseRewardsPage* page_ = nullptr;
    std::shared_ptr<HouseRewardsClient*> self_;
};
