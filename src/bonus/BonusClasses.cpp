#include "bonus/BonusClasses.h"

#include "bonus/BonusPack.h"
#include "bonus/BonusPackWidget.h"
#include "bonus/CommodityWidget.h"
#include "core/EventValue.h"
#include "core/Factory.h"

namespace {

std::string bonusPackTraceText(const BonusPack& pack)
{
    return pack.name;
}

} // namespace

void registerBonusClasses()
{
    IM_FACTORY_REGISTER("BonusPackWidget", BonusPackWidget);
    IM_FACTORY_REGISTER("CommodityWidget", CommodityWidget);
    EventValue::setObjectText<BonusPack>(&bonusPackTraceText);
}
