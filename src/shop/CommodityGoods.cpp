/*
 * Implements goods that answer the same add, consume and getTradeTerms calls but give an amount
 * different meanings: a count, 1 or 0 for a running period or a switch, or a light's power. Their
 * state sits in the configuration, so goods built on the same keys see each other's writes, as the
 * lights do, and the switch with its timed form. The add and consume paths store first and then
 * announce the change, except that mana announces a spend beforehand. The switch must be
 * constructed after the configuration is available, because its constructor reads and rewrites its
 * keys.
 */
#include "shop/CommodityGoods.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

// ---------------------------------------------------------------- mana

CommodityMana::CommodityMana() : CommodityInConfig(cfgkey::initgame_params_mana, cfgkey::initgame_params_mana_buy) {}

void CommodityMana::add(uint64_t amount, bool paid)
{
    CommodityInConfig::add(amount, paid);
    // Sent after the credit, so a listener that reads the balance finds the new one. It goes out
    // even when the base adds nothing because the balance is full.
    sendNamedEvent(kBlinkMana, EventValue(static_cast<Commodity*>(this)));
}

void CommodityMana::consume(uint64_t amount)
{
    // The event carries a signed number; no real price comes near the cap.
    int64_t shown = static_cast<int64_t>(std::min<uint64_t>(amount, std::numeric_limits<int64_t>::max()));
    // Carries the requested amount, which can be more than is really taken when the balance is
    // smaller or mana is unlimited.
    sendNamedEvent(kManaSubtracted, EventValue(static_cast<Commodity*>(this)), EventValue(shown));
    Config* config = commodityConfig();
    if (config == nullptr || !config->getBool(cfgkey::mana_unlimited_purchased))
        CommodityInConfig::consume(amount);
    // Checked after spending, and also when nothing was taken. The threshold itself counts as
    // depleted: with a threshold of 5, a balance of 5 sends the event.
    if (getAmount() <= readKey(cfgkey::social_net_mana_depleted_threshold))
        sendNamedEvent(kEventManaDepleted, EventValue(static_cast<Commodity*>(this)));
}

CommodityTradeMode CommodityMana::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    priceFactor = 1.0f;
    unit = 1;
    return CommodityTradeMode::Held;
}

// ---------------------------------------------------------------- frames

namespace {

uint64_t frameNow()
{
    int64_t now = commodityNow();
    // A negative clock becomes 0; cast directly it would be a huge unsigned time and make ordinary
    // expiries look long past.
    return now > 0 ? static_cast<uint64_t>(now) : 0;
}

} // namespace

CommodityFrame::CommodityFrame(std::string freeKey, std::string paidKey)
    : CommodityInConfig(std::move(freeKey), std::move(paidKey))
{
}

uint64_t CommodityFrame::getExpiry()
{
    // Free and paid periods overlap rather than add up, since a credit already starts from the
    // later of the two.
    return std::max(getFree(), getPaid());
}

int64_t CommodityFrame::getSecondsLeft()
{
    uint64_t expiry = getExpiry();
    uint64_t now = frameNow();
    if (expiry <= now)
        return 0;
    // The cap keeps a very distant expiry from turning negative in the signed result.
    return static_cast<int64_t>(std::min<uint64_t>(expiry - now, std::numeric_limits<int64_t>::max()));
}

uint64_t CommodityFrame::getAmount()
{
    return getExpiry() >= frameNow() ? 1 : 0;
}

void CommodityFrame::add(uint64_t hours, bool paid)
{
    uint64_t start = std::max(getExpiry(), frameNow());
    // Only the chosen key is written, and it then holds the later time. With now 5000, free 8000
    // and paid 0, one paid hour stores 11600 as paid.
    setAmount(saturatingAdd(start, saturatingMul(hours, 3600)), paid);
}

void CommodityFrame::consume(uint64_t amount)
{
    if (amount == 0)
        return;
    // Any non-zero amount ends the whole period. Both keys have to go, as either one still in the
    // future would keep the good active.
    setAmount(0, true);
    setAmount(0, false);
}

CommodityTradeMode CommodityFrame::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    if (getAmount() == 0) {
        priceFactor = 1.0f;
        // The unit is in hours, as add expects, so one purchase buys a day.
        unit = 24;
        return CommodityTradeMode::Buy;
    }
    // Selling gives back half the price of what is left of one day.
    uint64_t left = std::min<uint64_t>(static_cast<uint64_t>(getSecondsLeft()), 86400);
    // With 43200 seconds left the factor is 0.25; time beyond one day raises it no further than
    // 0.5.
    priceFactor = static_cast<float>(static_cast<double>(left) * 0.5 / 86400.0);
    unit = 1;
    return CommodityTradeMode::Sell;
}

CommodityFrameDotted::CommodityFrameDotted()
    : CommodityFrame(cfgkey::initgame_params_nonpaired, cfgkey::initgame_params_nonpaired_buy)
{
}

CommodityFrameGray::CommodityFrameGray() : CommodityFrame(cfgkey::initgame_params_final, cfgkey::initgame_params_final_buy)
{
}

CommodityDisableRepetitionsFrame::CommodityDisableRepetitionsFrame()
    : CommodityFrame(cfgkey::initgame_params_disable_repetitions, cfgkey::initgame_params_disable_repetitions_buy)
{
}

// ---------------------------------------------------------------- repetition switch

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
    uint64_t now = frameNow();
    // One part later than now is enough: with now 5000, parts 0 and 9000 store the marker, while
    // 3000 and 4000 store 0.
    writeKey(getPaidKey(), (now < freePart || now < paidPart) ? kOnMarker : 0);
    // The parts are summed when the switch is read, so a leftover free time would push the total
    // off the marker.
    writeKey(getFreeKey(), 0);
}

uint64_t CommodityDisableRepetitions::getAmount()
{
    // Only the exact sum means on; an ordinary expiry time under these keys reads as off.
    return saturatingAdd(getFree(), getPaid()) == kOnMarker ? 1 : 0;
}

void CommodityDisableRepetitions::add(uint64_t amount, bool)
{
    // Sets the state instead of adding to it, and keeps it under the paid key whatever the
    // caller's flag says. Buying twice therefore cannot overshoot the marker, and an amount of 0
    // switches off.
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

// ---------------------------------------------------------------- light

CommodityLight::CommodityLight(uint64_t lightType) : lightType_(lightType) {}

uint64_t CommodityLight::activeType()
{
    return commodityReadUInt(cfgkey::initgame_params_light_type);
}

uint64_t CommodityLight::power()
{
    return commodityReadUInt(cfgkey::initgame_params_light_power);
}

// Sends no event itself: callers announce the change once both keys are written, so listeners
// don't see a new type with the old power.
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
    // getAmount is 0 while another kind is active, so its power is not carried over. Adding 30 to
    // type 1 gives 30 if type 2 was active, and 100 if type 1 already stood at 80.
    setLight(lightType_, std::min<uint64_t>(saturatingAdd(getAmount(), amount), 100));
    sendChanged();
}

void CommodityLight::consume(uint64_t amount)
{
    // Another kind's power is not this good's to take.
    if (amount == 0 || activeType() != lightType_)
        return;
    uint64_t before = getAmount();
    // Stops at 0, where the unsigned subtraction would wrap. The type is left alone, so this kind
    // stays active with no power.
    commodityWriteUInt(cfgkey::initgame_params_light_power, before < amount ? 0 : before - amount);
    sendChanged();
}

CommodityTradeMode CommodityLight::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    // While type 3 is active the kinds using these terms are off the market.
    if (activeType() == 3) {
        priceFactor = 1.0f;
        unit = 0;
        return CommodityTradeMode::NotTraded;
    }
    uint64_t amount = getAmount();
    if (amount < 100) {
        // Offers just the missing part at a matching share of the price: at power 40 the unit is
        // 60 and the factor 0.6.
        unit = 100 - amount;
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

uint64_t CommodityLight3::getAmount()
{
    // Depends on the type alone; the stored power is ignored.
    return activeType() == 3 ? 100 : 0;
}

void CommodityLight3::consume(uint64_t amount)
{
    // All or nothing: a partial amount leaves the light as it is, though the event below is still
    // sent.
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
    setLight(3, 100);
    sendChanged();
}

// ---------------------------------------------------------------- no ads

void CommodityNoAds::add(uint64_t, bool)
{
    grantNoAds();
}

bool grantNoAds()
{
    // The flag is stored before the event, so a listener that checks it finds it set.
    if (Config* config = commodityConfig())
        config->setBool(cfgkey::ad_inapp_bought, true);
    sendNamedEvent(kNoAdsBought);
    return true;
}
