#pragma once

#include "shop/CommodityHint.h"

#include <string>

// A hint good of the artifacts screen: amounts in the configuration like the
// game's hints, but never recharged on its own; only purchases and other
// additions give more.
class CommodityArtHintBase : public CommodityHint {
public:
    CommodityArtHintBase(std::string freeKey, std::string paidKey);

    // Nothing: no countdown, no recharge.
    void update(JTime frameTime) override;
    bool isRecharging() override { return false; }
    int64_t getRechargeInterval() override { return 0; }
};
