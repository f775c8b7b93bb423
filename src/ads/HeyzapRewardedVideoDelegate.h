#pragma once

#include "platform/host/MediationClient.h"

class IOSHeyzap;

// The incentivised-video delegate of the mediation adapter: only a video
// watched to its end counts; one that fails to complete is a failure.
class HeyzapRewardedVideoDelegate : public MediationClient::VideoDelegate {
public:
    explicit HeyzapRewardedVideoDelegate(IOSHeyzap* baseObject) : baseObject(baseObject) {}

    void didComplete() override;
    void didFailToComplete() override;

    IOSHeyzap* baseObject;
};
