#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the game needs of an offer-wall client. The first kind of network
// connects, keeps a currency balance per player and redeems it on the device;
// the second only shows its wall, its credit coming from the game's own
// server. Callbacks arrive on the main thread in a later frame, never inside
// the call that caused them.
class OfferWallClient {
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void connectionOpened() {}
        virtual void connectionFailed() {}
        // The balances redeemed (possibly none).
        virtual void currencyRedeemed(const std::vector<int64_t>& /*balances*/) {}
        // The wall is about to close.
        virtual void wallWillClose() {}
        // The wall has closed.
        virtual void wallClosed() {}
    };

    virtual ~OfferWallClient() = default;

    // Not owned; null removes.
    virtual void setDelegate(Delegate* delegate) = 0;
    // Connects (or initialises) with the application's id or key and the player's id.
    virtual void start(const std::string& appId, const std::string& userId) = 0;
    virtual void fetch(int placement) = 0;
    virtual bool isReady(int placement) const = 0;
    // The wall can be shown now.
    virtual bool isAvailable() const = 0;
    virtual void show(int placement) = 0;
    virtual void redeemCurrency() = 0;
};
