/*
 * Treats the light as wholly on or off by its type, bought in full and sold back at half price.
 */
#include "shop/CommodityLight3.h"

#include <cstdint>

uint64_t CommodityLight3::getAmount()
{
    return activeType() == 3 ? 100 : 0;
}

void CommodityLight3::consume(uint64_t amount)
{
    if (amount == 100 && getAmount() == 100)
        setLight(1, 0);
    sendChanged();
}

CommodityTradeMode CommodityLight3::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    unit = 100;
    if (getAmount() < 100) {
        priceFactor = 1.0f;
        return CommodityTradeMode::Buy;
    }
    priceFactor = 0.5f;
    return CommodityTradeMode::Sell;
}

void CommodityLight3::fill()
{
    // Power is stored with the type, replacing whatever the previous kind had left.
    setLight(3, 100);
    sendChanged();
}
