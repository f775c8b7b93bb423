#include "shop/CommodityClasses.h"

#include "core/Factory.h"
#include "shop/CommodityGoods.h"
#include "shop/CommodityHint.h"

void registerCommodityClasses()
{
    IM_FACTORY_REGISTER("mana", CommodityMana);
    IM_FACTORY_REGISTER("hint1", CommodityHint1);
    IM_FACTORY_REGISTER("hint2", CommodityHint2);
    IM_FACTORY_REGISTER("hint3", CommodityHint3);
    IM_FACTORY_REGISTER("dotted", CommodityFrameDotted);
    IM_FACTORY_REGISTER("gray", CommodityFrameGray);
    IM_FACTORY_REGISTER("disable_repetitions", CommodityDisableRepetitions);
    IM_FACTORY_REGISTER("disable_repetitions_frame", CommodityDisableRepetitionsFrame);
    IM_FACTORY_REGISTER("light1", CommodityLight1);
    IM_FACTORY_REGISTER("light2", CommodityLight2);
    IM_FACTORY_REGISTER("light3", CommodityLight3);
    IM_FACTORY_REGISTER("noads_com", CommodityNoAds);
}
