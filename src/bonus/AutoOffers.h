#pragma once

#include <cstdint>

// STAND-IN for the timed-offer service until the bonuses and offers land: no
// offer ever runs. Its owner replaces this file.
class AutoOffers {
public:
    // Created on first use.
    static AutoOffers* instance();

    // The number of timed offers running now.
    int countActiveOffers() const { return 0; }
    // Seconds until the running offer ends; 0 while none runs.
    int64_t getOfferSecondsLeft() const { return 0; }
    // Presents the low-mana offer's box when that offer runs now; whether it
    // did. No offer runs here: false, unless a test says otherwise.
    bool showLowManaOfferIfActive() const { return lowManaOfferShown_; }
    void setLowManaOfferShownForTests(bool shown) { lowManaOfferShown_ = shown; }

private:
    AutoOffers() = default;

    bool lowManaOfferShown_ = false;
};
