#pragma once

#include "shop/CommodityInConfig.h"

#include <cstdint>

// The repetition switch: on while its two parts add up to the on-marker. At
// construction a frame period still running on its keys becomes a permanent on.
class CommodityDisableRepetitions : public CommodityInConfig {
public:
    static constexpr uint64_t kOnMarker = 2147483647;

    CommodityDisableRepetitions();

    uint64_t getAmount() override;
    void add(uint64_t amount, bool paid) override;
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    const char* getClassName() const override { return "CommodityDisableRepetitions"; }
};
