/*
 * Binds this hint to its free and paid configuration keys.
 */
#include "modes/CommodityArtHint3.h"

#include "core/ConfigKeys.h"

CommodityArtHint3::CommodityArtHint3()
    : CommodityArtHintBase(cfgkey::initgame_params_ha_show_ele, cfgkey::initgame_params_ha_show_ele_buy)
{
}
