#pragma once

#include "shop/CommodityLight.h"

#include <cstdint>

// The unlimited light: 100 while active; consuming all of it returns to light1.
class CommodityLight3 : public CommodityLight {
public:
    CommodityLight3() : CommodityLight(3) {}

    uint64_t getAmount() override;
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    virtual void fill();
    const char* getClassName() const override { return "CommodityLight3"; }
};
