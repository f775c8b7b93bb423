/*
 * Runs the CommodityFrame behaviour on the same two configuration keys as the repetition switch.
 */
#include "shop/CommodityDisableRepetitionsFrame.h"

#include "core/ConfigKeys.h"

CommodityDisableRepetitionsFrame::CommodityDisableRepetitionsFrame()
    : CommodityFrame(cfgkey::initgame_params_disable_repetitions, cfgkey::initgame_params_disable_repetitions_buy)
{
}
