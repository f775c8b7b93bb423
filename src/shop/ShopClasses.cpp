#include "shop/ShopClasses.h"

#include "core/Device.h"
#include "core/Factory.h"
#include "shop/AdditionalControll.h"
#include "shop/HintItem.h"
#include "shop/InAppWidget.h"
#include "shop/LayoutShop.h"
#include "shop/NoAdsInappControl.h"
#include "shop/ProductID.h"
#include "shop/SPentagramItem.h"
#include "shop/ShopItem.h"
#include "shop/ShopToolbarButton.h"
#include "ui/PriceTag.h"

void registerShopClasses()
{
    IM_FACTORY_REGISTER("PriceTag", PriceTag);
    IM_FACTORY_REGISTER("LayoutShop", LayoutShop);
    IM_FACTORY_REGISTER("ShopItem", ShopItem);
    IM_FACTORY_REGISTER("SPentagramItem", SPentagramItem);
    IM_FACTORY_REGISTER("AdditionalControll", AdditionalControll);
    IM_FACTORY_REGISTER("ShopToolbarButton", ShopToolbarButton);
    IM_FACTORY_REGISTER("HintItem", HintItem);
    IM_FACTORY_REGISTER("InAppWidget", InAppWidget);
    IM_FACTORY_REGISTER("ShowNoAds", NoAdsInappControl);
    IM_FACTORY_REGISTER("ProductID", ProductID);
    Device::setNoAdsInappVisibleAnswer(&isNoAdsOfferVisible);
}
