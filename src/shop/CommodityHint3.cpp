/*
 * A hint good whose free unit takes a day, and comes only if the store name matched, in any letter
 * case, at construction.
 */
#include "shop/CommodityHint3.h"

#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/StringUtils.h"

#include <cstdint>

CommodityHint3::CommodityHint3()
    : CommodityHint(cfgkey::initgame_params_hint3, cfgkey::initgame_params_hint3_buy),
      partnerBuild_(Device::instance() != nullptr && toUpper(Device::instance()->getStore()) == "DORVEX")
{
}

bool CommodityHint3::isRecharging()
{
    // Replaces the base test, so the edition flag plays no part.
    return partnerBuild_ && getAmount() == 0;
}

int64_t CommodityHint3::getRechargeInterval()
{
    return 86400;
}
