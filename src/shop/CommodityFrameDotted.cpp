/*
 * Binds the timed good to its free and paid keys.
 */
#include "shop/CommodityFrameDotted.h"

#include "core/ConfigKeys.h"

CommodityFrameDotted::CommodityFrameDotted()
    : CommodityFrame(cfgkey::initgame_params_nonpaired, cfgkey::initgame_params_nonpaired_buy)
{
}
