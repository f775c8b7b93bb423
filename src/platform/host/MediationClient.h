#pragma once

#include <string>

// What the game needs of an ad-mediation client: plain and incentivised
// videos, interstitials and a diagnostics screen. Callbacks arrive on the main
// thread in a later frame, never inside the call that caused them.
class MediationClient {
public:
    // Receives the outcome of one kind of video.
    class VideoDelegate {
    public:
        virtual ~VideoDelegate() = default;
        // The video is on screen (its first frame).
        virtual void didShow() {}
        // The video could not be shown.
        virtual void didFailToShow() {}
        // The video was watched to its end.
        virtual void didComplete() {}
        // The video ended before its end (closed early) or broke off.
        virtual void didFailToComplete() {}
    };

    virtual ~MediationClient() = default;

    virtual void start(const std::string& publisherId) = 0;
    virtual bool isStarted() const = 0;
    // Preloads an interstitial, a plain and an incentivised video.
    virtual void fetch() = 0;
    virtual bool isVideoAvailable() const = 0;
    virtual bool isRewardedVideoAvailable() const = 0;
    virtual bool isInterstitialAvailable() const = 0;
    // `label` names the video in the trace and dump only.
    virtual void showVideo(const std::string& label) = 0;
    virtual void showRewardedVideo(const std::string& label) = 0;
    virtual void showInterstitial() = 0;
    virtual void showDebug() = 0;
    // Not owned; null removes.
    virtual void setVideoDelegate(VideoDelegate* delegate) = 0;
    virtual void setRewardedVideoDelegate(VideoDelegate* delegate) = 0;
};
