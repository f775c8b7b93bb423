#pragma once

#include "platform/host/HouseAdCatalogue.h"
#include "platform/host/HouseAdSettings.h"
#include "platform/host/MediationClient.h"

#include <memory>
#include <string>
#include <vector>

class HouseAdPanel;

// The local stand-in of an ad-mediation network: it serves the game's own
// short video (the catalogue's movie; without a playable one, one second of
// flat colour) and still interstitials (the catalogue's pictures, taken in
// turn) from the bundle, never reaches
// a network and records nothing of the player. The settings file chooses
// the outcomes ("video rewarded|plain|none|fail", "interstitial on|off").
// The publisher id is not used. Each video leaves trace lines "ad video
// LABEL started|ok|failed|closed" ("-" without a label). While a video is up
// the music switch "house_ad" is off. Main thread only.
class HouseMediationClient : public MediationClient {
public:
    HouseMediationClient(const std::string& settingsPath, const HouseAdCatalogue& catalogue = HouseAdCatalogue());
    ~HouseMediationClient() override;

    void start(const std::string& publisherId) override;
    bool isStarted() const override { return started_; }
    void fetch() override {}
    bool isVideoAvailable() const override;
    bool isRewardedVideoAvailable() const override;
    bool isInterstitialAvailable() const override;
    void showVideo(const std::string& label) override;
    void showRewardedVideo(const std::string& label) override;
    void showInterstitial() override;
    void showDebug() override;
    void setVideoDelegate(VideoDelegate* delegate) override { videoDelegate_ = delegate; }
    void setRewardedVideoDelegate(VideoDelegate* delegate) override { rewardedDelegate_ = delegate; }

    // The panel on screen, or null.
    HouseAdPanel* getPanel() const { return panel_; }

private:
    std::string videoMode() const;
    void play(bool rewarded, const std::string& label);

    mutable HouseAdSettings settings_;
    std::string video_;
    std::vector<HouseAdCatalogue::Interstitial> interstitials_;
    size_t nextInterstitial_ = 0;
    bool started_ = false;
    VideoDelegate* videoDelegate_ = nullptr;
    VideoDelegate* rewardedDelegate_ = nullptr;
    HouseAdPanel* panel_ = nullptr;
    // Callbacks hold it weakly: none reaches a destroyed client.
    std::shared_ptr<HouseMediationClient*> self_;
};
