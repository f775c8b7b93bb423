#include "shop/ShopClasses.h"

#include "core/Factory.h"
#include "shop/PriceTag.h"

void registerShopClasses()
{
    IM_FACTORY_REGISTER("PriceTag", PriceTag);
}
