/*
 * Binds the goods' names to their classes in the object factory, so that a good can be created
 * from its name alone. It has to run before the first good is requested by name.
 */
#include "shop/CommodityClasses.h"

#include "core/Factory.h"
#include "shop/CommodityDisableRepetitions.h"
#include "shop/CommodityDisableRepetitionsFrame.h"
#include "shop/CommodityFrameDotted.h"
#include "shop/CommodityFrameGray.h"
#include "shop/CommodityHint1.h"
#include "shop/CommodityHint2.h"
#include "shop/CommodityHint3.h"
#include "shop/CommodityKey.h"
#include "shop/CommodityLight1.h"
#include "shop/CommodityLight2.h"
#include "shop/CommodityLight3.h"
#include "shop/CommodityLuck.h"
#include "shop/CommodityMana.h"
#include "shop/CommodityNoAds.h"

void registerCommodityClasses()
{
    // The string is the lookup key: changing one here without changing its users breaks creation
    // by that name.
    IM_FACTORY_REGISTER("mana", CommodityMana);
    IM_FACTORY_REGISTER("hint1", CommodityHint1);
    IM_FACTORY_REGISTER("hint2", CommodityHint2);
    IM_FACTORY_REGISTER("hint3", CommodityHint3);
    IM_FACTORY_REGISTER("dotted", CommodityFrameDotted);
    IM_FACTORY_REGISTER("gray", CommodityFrameGray);
    // This good shares its two configuration keys with the next one, so constructing it turns a
    // running frame period into a permanent on: at time 1000, a stored end of 1600 becomes
    // 2147483647.
    IM_FACTORY_REGISTER("disable_repetitions", CommodityDisableRepetitions);
    IM_FACTORY_REGISTER("disable_repetitions_frame", CommodityDisableRepetitionsFrame);
    IM_FACTORY_REGISTER("light1", CommodityLight1);
    IM_FACTORY_REGISTER("light2", CommodityLight2);
    IM_FACTORY_REGISTER("light3", CommodityLight3);
    IM_FACTORY_REGISTER("noads_com", CommodityNoAds);
    IM_FACTORY_REGISTER("key", CommodityKey);
    IM_FACTORY_REGISTER("luck", CommodityLuck);
}
