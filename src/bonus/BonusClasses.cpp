/*
 * Ties the bonus classes to the two places that reach them indirectly: the object factory, which
 * builds an object from a tag, and the trace, which turns a pack into text. Widgets and bonus
 * handlers go into the same factory, so their tags share one set of names. The registration has to
 * run before an object is asked for under one of these tags.
 */
#include "bonus/BonusClasses.h"

#include "bonus/BonusHandlerInstalledGame.h"
#include "bonus/BonusHandlerSubscribe.h"
#include "bonus/BonusPack.h"
#include "bonus/BonusPackWidget.h"
#include "bonus/BonusScrollList.h"
#include "bonus/ChestButton.h"
#include "bonus/CommodityBonuspack.h"
#include "bonus/CommodityWidget.h"
#include "bonus/FirstVisitBonus.h"
#include "bonus/InappTimer.h"
#include "bonus/MessageBoxFortune.h"
#include "bonus/StarterKitControl.h"
#include "bonus/StarterKitTimer.h"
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
    IM_FACTORY_REGISTER("InappTimer", InappTimer);
    IM_FACTORY_REGISTER("StarterKitTimer", StarterKitTimer);
    IM_FACTORY_REGISTER("ShowStarterKit", StarterKitControl);
    // Two tags lead to one class, so objects created under either name behave alike.
    IM_FACTORY_REGISTER("MessageBoxFortune", MessageBoxFortune);
    IM_FACTORY_REGISTER("Fortune", MessageBoxFortune);
    IM_FACTORY_REGISTER("FirstVisitBonus", FirstVisitBonus);
    IM_FACTORY_REGISTER("ChestButton", ChestButton);
    IM_FACTORY_REGISTER("BonusList", BonusScrollList);
    IM_FACTORY_REGISTER("bonus_subscribe", BonusHandlerSubscribe);
    IM_FACTORY_REGISTER("bonus_install", BonusHandlerInstalledGame);
    IM_FACTORY_REGISTER("bonuspack", CommodityBonuspack);
    EventValue::setObjectText<BonusPack>(&bonusPackTraceText);
}
