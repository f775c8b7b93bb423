#pragma once

#include <cstdint>
#include <string>

// One automatic offer of "data/auto_offers_presets.xml". A period of 0 means
// there is no such offer.
struct AutoOfferPreset {
    // What the offer gives while it runs.
    static constexpr int kBonusNone = -1;
    static constexpr int kBonusDiscount = 0;         // "discount": shop goods cost less
    static constexpr int kBonusInappDiscountX2 = 1;  // "inapp_discount_x2": recorded and timed only
    static constexpr int kBonusInappManaX2 = 2;      // "inapp_mana_x2": the product sells doubled

    int64_t period = 0;
    bool repeat = false;
    std::string inappInfoId;
    int bonusType = kBonusNone;

    // The bonus type of a "bonus_type" text; kBonusNone for any other text.
    static int bonusTypeOf(const std::string& text)
    {
        if (text == "discount")
            return kBonusDiscount;
        if (text == "inapp_discount_x2")
            return kBonusInappDiscountX2;
        if (text == "inapp_mana_x2")
            return kBonusInappManaX2;
        return kBonusNone;
    }
};
