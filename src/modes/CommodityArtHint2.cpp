/*
 * Binds this hint to its free and paid configuration keys.
 */
#include "modes/CommodityArtHint2.h"

#include "core/ConfigKeys.h"

CommodityArtHint2::CommodityArtHint2()
    : CommodityArtHintBase(cfgkey::initgame_params_ha_show_group, cfgkey::initgame_params_ha_show_group_buy)
{
}
