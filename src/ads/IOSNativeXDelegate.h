#pragma once

#include "platform/host/OfferWallClient.h"

class Rewarder;

// The callbacks of the first offer-wall client: its connection state, and the
// currency it redeems, which becomes pending credit of the reward record. A
// redemption with a receipt pays only what passes the receipt the record has
// paid on the same ledger, and is confirmed to the client once the
// configuration holding that credit is written.
class IOSNativeXDelegate : public OfferWallClient::Delegate {
public:
    explicit IOSNativeXDelegate(OfferWallClient* client) : client_(client) {}

    void connectionOpened() override;
    void connectionFailed() override;
    void currencyRedeemed(const std::vector<int64_t>& balances, const OfferWallClient::Receipt& receipt) override;
    void wallWillClose() override;

    bool isInitialized = false;
    bool isOfferWallAvailable = false;
    // The adapter's reward record; null until it starts.
    Rewarder* rewarder = nullptr;

private:
    OfferWallClient* client_;
};
