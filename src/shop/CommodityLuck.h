#pragma once

#include "shop/CommodityFrame.h"

#include <cstdint>

// The good "luck": runs for n hours per n added, its expiry times kept in
// "initgame_params_luck" (free) and "initgame_params_luck_buy" (paid). Sold in
// units of two hours while it does not run; not for sale while it runs.
class CommodityLuck : public CommodityFrame {
public:
    CommodityLuck();
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    const char* getClassName() const override { return "CommodityLuck"; }
};
