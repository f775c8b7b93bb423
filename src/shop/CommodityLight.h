#pragma once

#include "shop/Commodity.h"

#include <cstdint>

// The three light kinds share the light type and power keys of the game model;
// a kind's amount is the power while it is the active kind.
class CommodityLight : public Commodity {
public:
    explicit CommodityLight(uint64_t lightType);

    uint64_t getAmount() override;
    // Makes this kind active, power min(amount + n, 100); nothing for 0.
    void add(uint64_t amount, bool paid) override;
    // Lowers the power of this kind while it is active; nothing otherwise.
    void consume(uint64_t amount) override;
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override;
    uint64_t getFree() override;
    uint64_t getPaid() override;

    uint64_t getLightType() const { return lightType_; }

protected:
    static uint64_t activeType();
    static uint64_t power();
    static void setLight(uint64_t type, uint64_t power);

private:
    uint64_t lightType_;
};
