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
    // What a redemption of a network that keeps its balances until the game
    // confirms them reports with them: the ledger they belong to and the
    // ledger's running total of credit through them. A ledger that starts
    // again (its record lost or damaged) takes a new identity and counts from
    // 0, so that what the game paid on an earlier ledger never swallows its
    // credit. A ledger kept before ledgers had an identity has the empty one.
    struct Receipt {
        std::string ledger;
        // 0: the network cleared the balances as it reported them.
        uint64_t total = 0;

        // An identity as ledgers write it: 1 to 64 letters, digits and dashes.
        static bool isLedgerId(const std::string& id)
        {
            if (id.empty() || id.size() > 64)
                return false;
            for (char c : id) {
                const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                if (!letter && !(c >= '0' && c <= '9') && c != '-')
                    return false;
            }
            return true;
        }
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void connectionOpened() {}
        virtual void connectionFailed() {}
        // The balances redeemed (possibly none), with their receipt; the
        // network keeps them until the game confirms the receipt
        // (`confirmRedeemed`). The game pays only the part of a receipt that
        // passes the largest one it has paid on the same ledger, so a
        // redemption reported again is not paid twice.
        virtual void currencyRedeemed(const std::vector<int64_t>& /*balances*/, const Receipt& /*receipt*/) {}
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
    // restart finds it: the balances they covered may go, when the receipt is
    // of the ledger the network keeps now. A network that clears its balances
    // as it reports them ignores it.
    virtual void confirmRedeemed(const Receipt& /*receipt*/) {}
};
