#include "shop/CommodityDisableRepetitions.h"

#include "core/ConfigKeys.h"

#include <cstdint>

namespace {

// The frame clock as a stamp; 0 before the epoch.
uint64_t repetitionsNow()
{
    int64_t now = commodityNow();
    return now > 0 ? static_cast<uint64_t>(now) : 0;
}

} // namespace

CommodityDisableRepetitions::CommodityDisableRepetitions()
    : CommodityInConfig(cfgkey::initgame_params_disable_repetitions, cfgkey::initgame_params_disable_repetitions_buy)
{
    // Runs on the set-up thread while the registry loads: the keys are written
    // without events (nobody listens yet, and the bus is the main thread's).
    uint64_t freePart = getFree();
    uint64_t paidPart = getPaid();
    // The on-marker is also a time (early 2038): a switch that is on stays on.
    if (saturatingAdd(freePart, paidPart) == kOnMarker)
        return;
    uint64_t now = repetitionsNow();
    writeKey(getPaidKey(), (now < freePart || now < paidPart) ? kOnMarker : 0);
    writeKey(getFreeKey(), 0);
}

uint64_t CommodityDisableRepetitions::getAmount()
{
    return saturatingAdd(getFree(), getPaid()) == kOnMarker ? 1 : 0;
}

void CommodityDisableRepetitions::add(uint64_t amount, bool)
{
    setAmount(amount != 0 ? kOnMarker : 0, true);
    setAmount(0, false);
}

void CommodityDisableRepetitions::consume(uint64_t amount)
{
    if (amount == 0)
        return;
    setAmount(0, true);
    setAmount(0, false);
}

CommodityTradeMode CommodityDisableRepetitions::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    if (getAmount() != 0) {
        priceFactor = 0.5f;
        unit = 1;
        return CommodityTradeMode::Sell;
    }
    priceFactor = 1.0f;
    unit = kOnMarker;
    return CommodityTradeMode::Buy;
}
