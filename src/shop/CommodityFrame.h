#pragma once

#include "shop/CommodityInConfig.h"

#include <cstdint>
#include <string>

// A time-limited good: the two keys hold expiry times in seconds; it is active
// while the later of them has not passed. Adding n runs n hours more.
class CommodityFrame : public CommodityInConfig {
public:
    CommodityFrame(std::string freeKey, std::string paidKey);

    uint64_t getAmount() override;
    void add(uint64_t hours, bool paid) override;
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;

    // The later of the two stored times.
    uint64_t getExpiry();
    // Seconds until the expiry; 0 when it has passed.
    int64_t getSecondsLeft();
};
