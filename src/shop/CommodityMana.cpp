/*
 * Adds events to a count kept in the configuration. A gain is announced after the stored amount
 * has changed, a spending before it changes, so a listener to the spending can still read the old
 * amount.
 */
#include "shop/CommodityMana.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"

#include <algorithm>
#include <cstdint>
#include <limits>

CommodityMana::CommodityMana() : CommodityInConfig(cfgkey::initgame_params_mana, cfgkey::initgame_params_mana_buy) {}

void CommodityMana::add(uint64_t amount, bool paid)
{
    CommodityInConfig::add(amount, paid);
    sendNamedEvent(kBlinkMana, EventValue(static_cast<Commodity*>(this)));
}

void CommodityMana::consume(uint64_t amount)
{
    // The event carries a signed number; no real price comes near the cap.
    int64_t shown = static_cast<int64_t>(std::min<uint64_t>(amount, std::numeric_limits<int64_t>::max()));
    sendNamedEvent(kManaSubtracted, EventValue(static_cast<Commodity*>(this)), EventValue(shown));
    Config* config = commodityConfig();
    // Without a configuration the base class is still asked to take the amount; only the owned
    // unlimited purchase skips it.
    if (config == nullptr || !config->getBool(cfgkey::mana_unlimited_purchased))
        CommodityInConfig::consume(amount);
    // Tested on every call, even when nothing was taken, so each further spending at or below the
    // threshold sends the event again.
    if (getAmount() <= readKey(cfgkey::social_net_mana_depleted_threshold))
        sendNamedEvent(kEventManaDepleted, EventValue(static_cast<Commodity*>(this)));
}

CommodityTradeMode CommodityMana::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    priceFactor = 1.0f;
    unit = 1;
    return CommodityTradeMode::Held;
}
