#pragma once

// STAND-IN for the timed-offer service until the bonuses and offers land: no
// offer ever runs. Its owner replaces this file.
class AutoOffers {
public:
    // Created on first use.
    static AutoOffers* instance();

    // The number of timed offers running now.
    int countActiveOffers() const { return 0; }

private:
    AutoOffers() = default;
};
