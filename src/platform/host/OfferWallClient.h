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
        // The balances redeemed (possibly none). `receipt` is 0 when the
        // network cleared them as it reported them; otherwise it is the
        // network's running total of credit through these balances, which it
        // keeps until the game confirms the receipt (`confirmRedeemed`). The
        // game pays only the part of a receipt that passes the largest one it
        // has paid, so a redemption reported again is not paid twice.
        virtual void currencyRedeemed(const std::vector<int64_t>& /*balances*/, uint64_t /*receipt*/) {}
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
    // The credit of the redemptions through `receipt` is stored where a
    // restart finds it: the balances they covered may go. A network that
    // clears its balances as it reports them ignores it.
    virtual void confirmRedeemed(uint64_t /*receipt*/) {}
};
