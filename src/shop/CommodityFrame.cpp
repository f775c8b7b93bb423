/*
 * Turns two stored expiry times into a good that is either running or not. Reads take the later
 * time and compare it with the clock, a credit writes a new expiry under one key, and consuming
 * clears both.
 */
#include "shop/CommodityFrame.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

uint64_t frameNow()
{
    int64_t now = commodityNow();
    return now > 0 ? static_cast<uint64_t>(now) : 0;
}

} // namespace

CommodityFrame::CommodityFrame(std::string freeKey, std::string paidKey)
    : CommodityInConfig(std::move(freeKey), std::move(paidKey))
{
}

uint64_t CommodityFrame::getExpiry()
{
    return std::max(getFree(), getPaid());
}

int64_t CommodityFrame::getSecondsLeft()
{
    uint64_t expiry = getExpiry();
    uint64_t now = frameNow();
    if (expiry <= now)
        return 0;
    return static_cast<int64_t>(std::min<uint64_t>(expiry - now, std::numeric_limits<int64_t>::max()));
}

uint64_t CommodityFrame::getAmount()
{
    return getExpiry() >= frameNow() ? 1 : 0;
}

void CommodityFrame::add(uint64_t hours, bool paid)
{
    // Counting from the later of expiry and now extends a running period and restarts a lapsed one
    // from the present: with expiry 1000 and now 4000, 2 hours give 4000 + 7200 = 11200.
    uint64_t start = std::max(getExpiry(), frameNow());
    setAmount(saturatingAdd(start, saturatingMul(hours, 3600)), paid);
}

void CommodityFrame::consume(uint64_t amount)
{
    if (amount == 0)
        return;
    setAmount(0, true);
    setAmount(0, false);
}

CommodityTradeMode CommodityFrame::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    if (getAmount() == 0) {
        priceFactor = 1.0f;
        unit = 24;
        return CommodityTradeMode::Buy;
    }
    // Selling gives back half the price of what is left of one day.
    uint64_t left = std::min<uint64_t>(static_cast<uint64_t>(getSecondsLeft()), 86400);
    // A full day or more left gives 0.5; 21600 seconds left give 0.125.
    priceFactor = static_cast<float>(static_cast<double>(left) * 0.5 / 86400.0);
    unit = 1;
    return CommodityTradeMode::Sell;
}
