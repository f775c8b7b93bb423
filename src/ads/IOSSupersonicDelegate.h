#pragma once

#include "platform/host/OfferWallClient.h"

class IOSSupersonic;
class Rewarder;

// The callbacks of the second offer-wall client: when its wall closes, the
// visit awaits its credit and the game's server is asked for it. The client's
// own credit is not taken on the device.
class IOSSupersonicDelegate : public OfferWallClient::Delegate {
public:
    void wallClosed() override;

    IOSSupersonic* supersonic = nullptr;
    Rewarder* rewarder = nullptr;
};
