#pragma once

#include "ads/HeyzapRewardedVideoDelegate.h"
#include "ads/HeyzapVideoDelegate.h"
#include "ads/IOSAdvertiser.h"

#include <functional>
#include <memory>
#include <string>

class MediationClient;

// The adapter of the ad-mediation network: interstitials, plain and
// incentivised videos. A tagged video pays with an event named after its tag;
// an untagged one (shown by the manager itself) pays free mana.
class IOSHeyzap : public IOSAdvertiser {
public:
    // Makes the mediation client of a new adapter; the house client by default.
    using ClientMaker = std::function<std::unique_ptr<MediationClient>()>;
    static void setClientMaker(ClientMaker maker);

    IOSHeyzap();
    ~IOSHeyzap() override;

    void start() override;
    void fetch() override;
    bool isStarted() override;
    bool isVideoAvailable() override;
    void showVideo(const std::string& tag) override;
    void showDebug() override;
    bool isInterstitialAvailable() override;
    void showInterstitial() override;

    // The delegates' callbacks: a video counts as watched, or failed.
    void videoEnded();
    void videoFailed();

    bool isShowing() const { return showing_; }
    const std::string& getTag() const { return tag_; }
    MediationClient* getClient() const { return client_.get(); }

private:
    bool showing_ = false;
    std::string tag_;
    HeyzapVideoDelegate videoDelegate_;
    HeyzapRewardedVideoDelegate rewardedDelegate_;
    std::unique_ptr<MediationClient> client_;
};
