#pragma once

#include "shop/CommodityInConfig.h"

#include <cstdint>

// The good "key": a countable good kept in "initgame_params_key" (free) and
// "initgame_params_key_buy" (paid), sold one at a time at the plain price.
class CommodityKey : public CommodityInConfig {
public:
    CommodityKey();
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    const char* getClassName() const override { return "CommodityKey"; }
};
