/*
 * Runs a light good on one stored pair, the active type and its power, so making one kind active
 * displaces the others. Amounts are read through the type check, which makes an inactive kind
 * appear empty, and both crediting and pricing build on that reading.
 */
#include "shop/CommodityLight.h"

#include "core/ConfigKeys.h"

#include <algorithm>
#include <cstdint>
#include <string>

CommodityLight::CommodityLight(uint64_t lightType) : lightType_(lightType) {}

// The keys as strings made once: the shop asks for the light every frame.
uint64_t CommodityLight::activeType()
{
    static const std::string kTypeKey = cfgkey::initgame_params_light_type;
    return commodityReadUInt(kTypeKey);
}

uint64_t CommodityLight::power()
{
    static const std::string kPowerKey = cfgkey::initgame_params_light_power;
    return commodityReadUInt(kPowerKey);
}

void CommodityLight::setLight(uint64_t type, uint64_t value)
{
    commodityWriteUInt(cfgkey::initgame_params_light_type, type);
    commodityWriteUInt(cfgkey::initgame_params_light_power, value);
}

uint64_t CommodityLight::getAmount()
{
    return activeType() == lightType_ ? power() : 0;
}

void CommodityLight::add(uint64_t amount, bool)
{
    if (amount == 0)
        return;
    // The stored power tops out at 100: 80 plus 30 stores 100, and the excess is dropped.
    setLight(lightType_, std::min<uint64_t>(saturatingAdd(getAmount(), amount), 100));
    sendChanged();
}

void CommodityLight::consume(uint64_t amount)
{
    // Another kind's power is not this good's to take.
    if (amount == 0 || activeType() != lightType_)
        return;
    uint64_t before = getAmount();
    // Taking 50 from 30 stores 0 rather than a wrapped unsigned number.
    commodityWriteUInt(cfgkey::initgame_params_light_power, before < amount ? 0 : before - amount);
    sendChanged();
}

CommodityTradeMode CommodityLight::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    if (activeType() == 3) {
        priceFactor = 1.0f;
        unit = 0;
        return CommodityTradeMode::NotTraded;
    }
    uint64_t amount = getAmount();
    if (amount < 100) {
        unit = 100 - amount;
        // At power 75 the missing 25 cost a quarter of the price; an inactive kind is offered as a
        // full 100 at factor 1.
        priceFactor = static_cast<float>(100 - amount) / 100.0f;
        return CommodityTradeMode::Buy;
    }
    priceFactor = 1.0f;
    unit = 0;
    return CommodityTradeMode::Held;
}

uint64_t CommodityLight::getFree()
{
    return 0;
}

uint64_t CommodityLight::getPaid()
{
    return getAmount();
}
