#include "shop/ShopClasses.h"

#include "core/Device.h"
#include "core/Factory.h"
#include "shop/InAppWidget.h"
#include "shop/NoAdsInappControl.h"
#include "shop/ProductID.h"
#include "ui/PriceTag.h"
#include "ui/Layout.h"

void registerShopClasses()
{
    IM_FACTORY_REGISTER("PriceTag", PriceTag);
    // A plain screen until the shop brings its own class.
    IM_FACTORY_REGISTER("LayoutShop", Layout);
    IM_FACTORY_REGISTER("InAppWidget", InAppWidget);
    IM_FACTORY_REGISTER("ShowNoAds", NoAdsInappControl);
    IM_FACTORY_REGISTER("ProductID", ProductID);
    Device::setNoAdsInappVisibleAnswer(&isNoAdsOfferVisible);
}
