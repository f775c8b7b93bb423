/*
 * Grants the no-ads state: the flag is stored before the event goes out, and amount and payment
 * kind are ignored.
 */
#include "shop/CommodityNoAds.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"

void CommodityNoAds::add(uint64_t, bool)
{
    grantNoAds();
}

bool grantNoAds()
{
    if (Config* config = commodityConfig())
        config->setBool(cfgkey::ad_inapp_bought, true);
    sendNamedEvent(kNoAdsBought);
    return true;
}
