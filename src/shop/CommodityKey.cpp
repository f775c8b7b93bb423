/*
 * Supplies the keys and fixed purchase terms of a counted good; crediting and spending come from
 * the base.
 */
#include "shop/CommodityKey.h"

#include "core/ConfigKeys.h"

#include <cstdint>

CommodityKey::CommodityKey() : CommodityInConfig(cfgkey::initgame_params_key, cfgkey::initgame_params_key_buy) {}

CommodityTradeMode CommodityKey::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    priceFactor = 1.0f;
    unit = 1;
    return CommodityTradeMode::Buy;
}
