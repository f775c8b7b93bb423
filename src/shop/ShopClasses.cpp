#include "shop/ShopClasses.h"

#include "core/Factory.h"
#include "ui/PriceTag.h"
#include "ui/Layout.h"

void registerShopClasses()
{
    IM_FACTORY_REGISTER("PriceTag", PriceTag);
    // A plain screen until the shop brings its own class.
    IM_FACTORY_REGISTER("LayoutShop", Layout);
}
