#pragma once

#include "core/BalanceAmount.h"
#include "core/FactoryObject.h"
#include "core/JTime.h"
#include "shop/CommodityInfo.h"

#include <cstdint>
#include <limits>
#include <string>

class Config;

// Sent on every change of a good kept in the configuration: sender the good,
// data its name.
inline const std::string kCommodityCgfChanged = "commodity_cgf_changed";
// Sent when the no-ads state is granted; no sender, no data.
inline const std::string kNoAdsBought = "no_ads_bought";

// How the shop may trade a good (the answer of `Commodity::getTradeTerms`).
enum class CommodityTradeMode : int {
    Buy = 0,       // paying the price times the factor adds the offer's quantity
    Sell = 1,      // the good is active: the quantity goes, mana comes back
    Held = 2,      // active or full: nothing to trade
    NotTraded = 3, // not offered; the out values stay as the caller set them
};

// a + b, held at the largest value instead of wrapping.
inline uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// a * b, held at the largest value instead of wrapping.
inline uint64_t saturatingMul(uint64_t a, uint64_t b)
{
    if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a)
        return std::numeric_limits<uint64_t>::max();
    return a * b;
}

// A good of the economy: created by its name through the object factory and
// reached by the screens, the shop and the bonuses only through this interface.
class Commodity : public im::FactoryObject {
public:
    const CommodityInfo& getInfo() const { return info_; }
    CommodityInfo& getInfo() { return info_; }
    const std::string& getName() const { return info_.getName(); }

    virtual uint64_t getAmount() = 0;
    virtual void add(uint64_t amount, bool paid) = 0;
    virtual void consume(uint64_t amount) = 0;
    // Callers set the out values first: a good that is not traded leaves them.
    virtual CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) = 0;
    virtual void update(JTime frameTime);
    virtual bool isRecharging();
    virtual uint64_t getFree() = 0;
    virtual uint64_t getPaid() = 0;

    // The class name the dump shows.
    virtual const char* getClassName() const = 0;

protected:
    // "commodity_cgf_changed" with this good and its name.
    void sendChanged();

private:
    CommodityInfo info_;
};

// The configuration store that holds the amounts; null without one.
Config* commodityConfig();
// A configuration value as the goods read it: `Config::getUInt`, except that a
// text starting with "-" reads 0 (the store would read "-1" as the largest
// number), with one warning per key.
uint64_t commodityReadUInt(const std::string& key);
void commodityWriteUInt(const std::string& key, uint64_t value);
// The frame's clock in seconds; the wall clock when none is installed.
int64_t commodityNow();
