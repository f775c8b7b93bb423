/*
 * A hint good that changes the interval but keeps the base's edition check.
 */
#pragma once

#include "shop/CommodityHint.h"

#include <cstdint>

class CommodityHint2 : public CommodityHint {
public:
    CommodityHint2();
    int64_t getRechargeInterval() override;
    const char* getClassName() const override { return "CommodityHint2"; }
};
