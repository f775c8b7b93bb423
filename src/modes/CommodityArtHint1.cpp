/*
 * Binds this hint to its free and paid configuration keys.
 */
#include "modes/CommodityArtHint1.h"

#include "core/ConfigKeys.h"

CommodityArtHint1::CommodityArtHint1()
    : CommodityArtHintBase(cfgkey::initgame_params_ha_fifty_fifty, cfgkey::initgame_params_ha_fifty_fifty_buy)
{
}
