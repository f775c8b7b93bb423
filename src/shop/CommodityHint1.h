/*
 * A hint good with its own recharge test and interval; the countdown stays in the base.
 */
#pragma once

#include "shop/CommodityHint.h"

#include <cstdint>

class CommodityHint1 : public CommodityHint {
public:
    CommodityHint1();
    bool isRecharging() override;
    int64_t getRechargeInterval() override;
    const char* getClassName() const override { return "CommodityHint1"; }
};
