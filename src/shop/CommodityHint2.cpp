/*
 * Sets up a hint good that waits 600 seconds for its free unit.
 */
#include "shop/CommodityHint2.h"

#include "core/ConfigKeys.h"

#include <cstdint>

CommodityHint2::CommodityHint2() : CommodityHint(cfgkey::initgame_params_hint2, cfgkey::initgame_params_hint2_buy) {}

int64_t CommodityHint2::getRechargeInterval()
{
    return 600;
}
