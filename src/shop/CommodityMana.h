#pragma once

#include "shop/CommodityInConfig.h"

#include <cstdint>

// Mana, the currency: a plain count with notices for the screens.
class CommodityMana : public CommodityInConfig {
public:
    CommodityMana();
    // Then "blink_mana", also for 0.
    void add(uint64_t amount, bool paid) override;
    // "mana_subtracted" first; nothing is taken while unlimited mana is owned;
    // "event_mana_depleted" when what is left is at or below the threshold.
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    const char* getClassName() const override { return "CommodityMana"; }
};
