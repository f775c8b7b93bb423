/*
 * Binds the undos to their two configuration amounts and sells them singly, at factor 1.0.
 */
#include "modes/CommodityUndo.h"

#include "core/ConfigKeys.h"

CommodityUndo::CommodityUndo() : CommodityInConfig(cfgkey::initgame_params_undo, cfgkey::initgame_params_undo_buy) {}

CommodityTradeMode CommodityUndo::getTradeTerms(float& priceFactor, uint64_t& unit)
{
    priceFactor = 1.0f;
    unit = 1;
    return CommodityTradeMode::Buy;
}
