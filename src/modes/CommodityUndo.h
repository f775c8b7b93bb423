#pragma once

#include "shop/CommodityInConfig.h"

// The good "undo1": the undos of the puzzles, a free and a paid amount in the
// configuration; spending takes the free part first.
class CommodityUndo : public CommodityInConfig {
public:
    CommodityUndo();
    // Bought one by one at the plain price, as the hints are.
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    const char* getClassName() const override { return "CommodityUndo"; }
};
