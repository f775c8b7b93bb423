/*
 * Hands both keys to CommodityHint and replaces its timed update with nothing.
 */
#include "modes/CommodityArtHintBase.h"

#include <utility>

CommodityArtHintBase::CommodityArtHintBase(std::string freeKey, std::string paidKey)
    : CommodityHint(std::move(freeKey), std::move(paidKey))
{
}

void CommodityArtHintBase::update(JTime /*frameTime*/) {}
