#pragma once

#include "shop/Commodity.h"

#include <cstdint>

// The no-ads state: always 1; any add grants it.
class CommodityNoAds : public Commodity {
public:
    uint64_t getAmount() override { return 1; }
    void add(uint64_t amount, bool paid) override;
    void consume(uint64_t) override {}
    CommodityTradeMode getTradeTerms(float&, uint64_t&) override { return CommodityTradeMode::NotTraded; }
    uint64_t getFree() override { return 0; }
    uint64_t getPaid() override { return 1; }
    const char* getClassName() const override { return "CommodityNoAds"; }
};

// Sets "ad_inapp_bought" and sends "no_ads_bought"; true.
bool grantNoAds();
