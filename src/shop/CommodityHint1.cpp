#include "shop/CommodityHint1.h"

#include "core/ConfigKeys.h"

#include <cstdint>

CommodityHint1::CommodityHint1() : CommodityHint(cfgkey::initgame_params_hint1, cfgkey::initgame_params_hint1_buy) {}

bool CommodityHint1::isRecharging()
{
    // The first hint comes back on every edition, only more slowly on some.
    return getAmount() == 0;
}

int64_t CommodityHint1::getRechargeInterval()
{
    return isRechargeEnabled() ? 60 : 600;
}
