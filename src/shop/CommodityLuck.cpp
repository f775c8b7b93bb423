/*
 * Ties the luck good to its free and paid expiry keys and lets the current amount alone decide
 * whether it is offered for sale.
 */
#include "shop/CommodityLuck.h"

#include "core/ConfigKeys.h"

#include <cstdint>

CommodityLuck::CommodityLuck() : CommodityFrame(cfgkey::initgame_params_luck, cfgkey::initgame_params_luck_buy) {}

CommodityTradeMode CommodityLuck::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    priceFactor = 1.0f;
    if (getAmount() == 0) {
        unit = 2;
        return CommodityTradeMode::Buy;
    }
    unit = 1;
    return CommodityTradeMode::Held;
}
