#pragma once

#include <cstdint>
#include <string>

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

    // The in-app manager's and the store items' queries (no offer runs).
    // 2 while an offer doubles the product of the key, else -1.
    int getInappOfferType(const std::string& key) const { (void)key; return -1; }
    // True when an offer starts instead of the purchase of the key.
    bool onBuyRequest(const std::string& key) { (void)key; return false; }
    // The key of the product sold while an offer runs on the key.
    std::string getOfferProductKey(const std::string& key) const { return key; }
    // The end of the running offer on the key's product; 0 for none.
    int64_t getOfferEndTime(const std::string& key) const { (void)key; return 0; }
    int getShopDiscount(const std::string& good) const { (void)good; return 0; }

private:
    AutoOffers() = default;

    bool lowManaOfferShown_ = false;
};
