/*
 * Hands the timed base the two keys this good lives under.
 */
#include "shop/CommodityFrameGray.h"

#include "core/ConfigKeys.h"

CommodityFrameGray::CommodityFrameGray() : CommodityFrame(cfgkey::initgame_params_final, cfgkey::initgame_params_final_buy)
{
}
