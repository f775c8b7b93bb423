#pragma once

#include "ads/IOSAdvertiser.h"
#include "ads/IOSNativeXDelegate.h"
#include "bonus/Rewarder.h"

#include <memory>

// The adapter of the offer wall that redeems its currency on the device. Its
// credit waits in the reward record "social_net_ad_nativex" until the bonus
// handler grants it. Starts afresh at every foreground return.
class IOSNativeX : public IOSAdvertiser {
public:
    static constexpr int kPlacement = 9;
    static constexpr int kFallbackPlacement = 1;

    IOSNativeX();
    ~IOSNativeX() override;

    void start() override;
    void restart() override;
    void fetch() override;
    bool isOfferWallAvailable() override;
    void showOfferWall() override;
    int pendingReward(bool& active) override;
    void consumeReward() override;

    bool isStartedUp() const { return started_; }
    OfferWallClient* getClient() const { return client_.get(); }
    IOSNativeXDelegate& getDelegate() { return delegate_; }
    Rewarder& getRewarder() { return rewarder_; }

private:
    bool started_ = false;
    std::unique_ptr<OfferWallClient> client_;
    IOSNativeXDelegate delegate_;
    Rewarder rewarder_;
};
