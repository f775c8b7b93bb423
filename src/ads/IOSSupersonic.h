#pragma once

#include "ads/IOSAdvertiser.h"
#include "ads/IOSSupersonicDelegate.h"
#include "bonus/Rewarder.h"
#include "core/TimerListener.h"
#include "resources/ofxHttpEventListener.h"

#include <memory>
#include <string>

class SchedulerTime;

// The adapter of the offer wall whose credit the game's own statistics server
// confirms: after a visit it asks the server ("get_ads_reward") and keeps the
// answer in the reward record "social_net_ad_supersonic" until the bonus
// handler grants it. A failed request is asked again after 15 s, the wait
// doubling up to 10 minutes; a reply or a foreground return starts at 15 s
// again.
class IOSSupersonic : public ofxHttpEventListener, public IOSAdvertiser, public TimerListener {
public:
    static constexpr float kFirstRetrySeconds = 15.0f;
    static constexpr float kLongestRetrySeconds = 600.0f;

    IOSSupersonic();
    ~IOSSupersonic() override;

    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse& response) override;

    void start() override;
    void restart() override;
    bool isOfferWallAvailable() override;
    void showOfferWall() override;
    int pendingReward(bool& active) override;
    void consumeReward() override;

    // Asks the game's server for the credit of the last visit; nothing
    // without a usable server address.
    virtual void requestReward();
    // The request's address; empty without a server.
    std::string rewardUrl() const;
    // The credit a reply body grants: a whole decimal number from 1 to
    // 2^31 - 1, else 0.
    static int parseReward(const std::string& body);

    void onTimer(const JTime& elapsed) override;

    bool isStartedUp() const { return started_; }
    OfferWallClient* getClient() const { return client_.get(); }
    Rewarder& getRewarder() { return rewarder_; }
    float getRetrySeconds() const { return retrySeconds_; }

private:
    void scheduleRetry();

    bool started_ = false;
    std::unique_ptr<OfferWallClient> client_;
    IOSSupersonicDelegate delegate_;
    Rewarder rewarder_;
    std::string appKey_;
    float retrySeconds_ = kFirstRetrySeconds;
    SchedulerTime* scheduledOn_ = nullptr;
};
