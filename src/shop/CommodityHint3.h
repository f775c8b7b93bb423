#pragma once

#include "shop/CommodityHint.h"

#include <cstdint>

// Recharges only on the partner store's builds.
class CommodityHint3 : public CommodityHint {
public:
    CommodityHint3();
    bool isRecharging() override;
    int64_t getRechargeInterval() override;
    const char* getClassName() const override { return "CommodityHint3"; }

private:
    bool partnerBuild_ = false;
};
