#pragma once

#include "platform/host/MediationClient.h"

class IOSHeyzap;

// The plain-video delegate of the mediation adapter: a video that is shown
// counts as watched; one that fails to show is a failure.
class HeyzapVideoDelegate : public MediationClient::VideoDelegate {
public:
    explicit HeyzapVideoDelegate(IOSHeyzap* baseObject) : baseObject(baseObject) {}

    void didShow() override;
    void didFailToShow() override;

    IOSHeyzap* baseObject;
};
