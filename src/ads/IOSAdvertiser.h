#pragma once

#include "core/FactoryObject.h"

#include <string>

class Rewarder;

// One advertising or offer-wall network, created by its factory name and
// owned by the ad manager. Every operation has a do-nothing answer here, so an
// adapter overrides only what its network offers. Main thread only.
class IOSAdvertiser : public im::FactoryObject {
public:
    ~IOSAdvertiser() override = default;

    // Connects the network's client; an adapter starts at most once.
    virtual void start() {}
    // The application came back to the foreground.
    virtual void restart() {}
    // Asks the client to preload its ads.
    virtual void fetch() {}
    // Whether the network was added as a video network (no adapter uses it).
    virtual void setVideoSource(bool /*flag*/) {}
    virtual bool isStarted() { return false; }
    virtual bool isVideoAvailable() { return false; }
    // Shows a video; the tag comes back with its end.
    virtual void showVideo(const std::string& /*tag*/) {}
    // The client's diagnostics screen.
    virtual void showDebug() {}
    virtual bool isOfferWallAvailable() { return false; }
    virtual void showOfferWall() {}
    virtual bool isInterstitialAvailable() { return false; }
    virtual void showInterstitial() {}
    // Credit received from the network and not granted yet; `active` tells
    // whether an offer-wall visit still awaits its credit.
    virtual int pendingReward(bool& active)
    {
        active = false;
        return 0;
    }
    // Moves the pending credit into the granted total.
    virtual void consumeReward() {}

protected:
    // Moves a reward record's pending credit into its granted total (which
    // saturates instead of wrapping) and ends the visit; saved.
    static void grantPending(Rewarder& rewarder);
};
