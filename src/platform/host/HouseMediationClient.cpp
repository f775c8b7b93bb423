/*
 * Shows house videos and interstitials as overlay panels and passes their outcome to the game's
 * delegates. The settings are consulted at each query, so availability follows the file while the
 * game runs. `play` either posts a failure to the main thread queue or opens a panel whose
 * callbacks report the start and the end. `panel_` marks the ad that blocks others; the closing
 * callbacks clear it. The panel belongs to the overlay and the callbacks can outlast the client,
 * so they reach it through a weak pointer to `self_`.
 */
#include "platform/host/HouseMediationClient.h"

#include "core/ServiceHooks.h"
#include "platform/audio/MusicManager.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdPanel.h"
#include "platform/host/MainThreadQueue.h"
#include "core/Trace.h"

namespace {

// Together one second of flat video; a playable movie runs for its own length instead.
constexpr int kVideoFrames = 10;
constexpr int kVideoFps = 10;

// The game's music is silent while a house video plays.
void setVideoMusic(bool on)
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    if (MusicManager* music = hooks != nullptr ? hooks->getMusicManager() : nullptr)
        music->setSwitch("house_ad", on);
}

} // namespace

// The video's path and the interstitials are copied, so the catalogue may be a temporary, as the
// default argument is.
HouseMediationClient::HouseMediationClient(const std::string& settingsPath, const HouseAdCatalogue& catalogue)
    : settings_(settingsPath), video_(catalogue.video()), interstitials_(catalogue.interstitials()),
      self_(std::make_shared<HouseMediationClient*>(this))
{
}

HouseMediationClient::~HouseMediationClient()
{
    *self_ = nullptr;
    if (HouseAdPanel::isOnOverlay(panel_)) {
        // With the callback removed, `close` reports nothing to a client being destroyed; the
        // music it would have switched back on is therefore restored here.
        panel_->setEnded(nullptr);
        panel_->close(false);
        setVideoMusic(true);
    }
}

void HouseMediationClient::start(const std::string& /*publisherId*/)
{
    started_ = true;
}

std::string HouseMediationClient::videoMode() const
{
    return settings_.get("video", "rewarded");
}

bool HouseMediationClient::isVideoAvailable() const
{
    const std::string mode = videoMode();
    // "fail" counts as available, so that the game asks for the video and then meets the failure
    // in `play`.
    return started_ && !HouseAdPanel::isOnOverlay(panel_) && (mode == "plain" || mode == "fail");
}

bool HouseMediationClient::isRewardedVideoAvailable() const
{
    const std::string mode = videoMode();
    return started_ && !HouseAdPanel::isOnOverlay(panel_) && (mode == "rewarded" || mode == "fail");
}

bool HouseMediationClient::isInterstitialAvailable() const
{
    return started_ && !HouseAdPanel::isOnOverlay(panel_) && settings_.get("interstitial", "on") == "on";
}

void HouseMediationClient::showVideo(const std::string& label)
{
    play(false, label);
}

void HouseMediationClient::showRewardedVideo(const std::string& label)
{
    play(true, label);
}

void HouseMediationClient::play(bool rewarded, const std::string& label)
{
    const std::string name = label.empty() ? std::string("-") : label;
    std::weak_ptr<HouseMediationClient*> weak = self_;
    // The delegate is looked up when an event happens, not when the video starts, so one replaced
    // or cleared in the meantime is respected.
    auto delegateOf = [weak, rewarded]() -> VideoDelegate* {
        std::shared_ptr<HouseMediationClient*> alive = weak.lock();
        if (alive == nullptr || *alive == nullptr)
            return nullptr;
        return rewarded ? (*alive)->rewardedDelegate_ : (*alive)->videoDelegate_;
    };
    if (HouseAdPanel::isOnOverlay(panel_) || videoMode() == "fail" || videoMode() == "none") {
        // It cannot show: reported in a later frame.
        MainThreadQueue::instance().post([delegateOf, rewarded, name] {
            Trace::write("ad", "video " + name + " failed");
            // The two kinds fail differently: a rewarded video reports that it did not complete, a
            // plain one that it did not show.
            if (VideoDelegate* delegate = delegateOf())
                rewarded ? delegate->didFailToComplete() : delegate->didFailToShow();
        });
        return;
    }
    setVideoMusic(false);
    panel_ = HouseAdPanel::show(
        rewarded ? HouseAdPanel::Kind::Rewarded : HouseAdPanel::Kind::Video, label, kVideoFrames, kVideoFps,
        [delegateOf, name] {
            Trace::write("ad", "video " + name + " started");
            if (VideoDelegate* delegate = delegateOf())
                delegate->didShow();
        },
        [weak, delegateOf, rewarded, name](bool completed) {
            // Comes before the check for a living client, because the music must return either
            // way. It also precedes the delegate's call, so a new video started from there can
            // silence the music again.
            setVideoMusic(true);
            std::shared_ptr<HouseMediationClient*> alive = weak.lock();
            if (alive == nullptr || *alive == nullptr)
                return;
            (*alive)->panel_ = nullptr;
            Trace::write("ad", "video " + name + (completed ? " ok" : " closed"));
            VideoDelegate* delegate = delegateOf();
            // A plain video's delegate hears nothing at the end; only a rewarded one learns
            // whether the video ran through or was closed early.
            if (delegate == nullptr || !rewarded)
                return;
            completed ? delegate->didComplete() : delegate->didFailToComplete();
        },
        video_);
}

void HouseMediationClient::showInterstitial()
{
    if (!isInterstitialAvailable())
        return;
    std::weak_ptr<HouseMediationClient*> weak = self_;
    std::string title = "The game's own quests and mini-games";
    std::string picture;
    if (!interstitials_.empty()) {
        // The counter moves on only when an interstitial is shown. Three entries come as 0, 1, 2,
        // 0; the test for an empty list also keeps the remainder from dividing by zero.
        const HouseAdCatalogue::Interstitial& chosen = interstitials_[nextInterstitial_++ % interstitials_.size()];
        if (!chosen.title.empty())
            title = chosen.title;
        picture = chosen.file;
    }
    // One frame at one a second is only a filler: a still panel does not end by time.
    panel_ = HouseAdPanel::show(
        HouseAdPanel::Kind::Interstitial, title, 1, 1, [] { Trace::write("ad", "interstitial shown"); },
        [weak](bool) {
            Trace::write("ad", "interstitial closed");
            std::shared_ptr<HouseMediationClient*> alive = weak.lock();
            if (alive != nullptr && *alive != nullptr)
                (*alive)->panel_ = nullptr;
        },
        picture);
}

void HouseMediationClient::showDebug()
{
    // The panel is not kept in `panel_`, so it neither makes ads unavailable nor is closed with
    // the client.
    HouseAdPanel::show(HouseAdPanel::Kind::Debug, std::string(), 1, 1, nullptr, nullptr);
}
