/*
 * Ties layout tag strings to the shop's widget classes so that layouts can name them, and gives
 * Device the function that answers whether the no-ads offer is visible. The strings are what
 * layouts contain, so a class can be renamed freely while its string has to stay.
 */
#include "shop/ShopClasses.h"

#include "core/Device.h"
#include "core/Factory.h"
#include "shop/ActionNotification.h"
#include "shop/AdditionalControll.h"
#include "shop/CommodityQuantity.h"
#include "shop/FrameItemTimer.h"
#include "shop/HintItem.h"
#include "shop/InAppWidget.h"
#include "shop/LayoutShop.h"
#include "shop/MiniShop.h"
#include "shop/NoAdsInappControl.h"
#include "shop/ProductID.h"
#include "shop/RewardCommodity.h"
#include "shop/SPentagramItem.h"
#include "shop/ShopItem.h"
#include "shop/ShopToolbarButton.h"
#include "shop/UnlockGameWidget.h"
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
    // The one tag here that differs from its class name; layouts have to say ShowNoAds.
    IM_FACTORY_REGISTER("ShowNoAds", NoAdsInappControl);
    IM_FACTORY_REGISTER("ProductID", ProductID);
    IM_FACTORY_REGISTER("FrameItemTimer", FrameItemTimer);
    IM_FACTORY_REGISTER("CommodityQuantity", CommodityQuantity);
    IM_FACTORY_REGISTER("RewardCommodity", RewardCommodity);
    IM_FACTORY_REGISTER("MiniShop", MiniShop);
    IM_FACTORY_REGISTER("ActionNotification", ActionNotification);
    IM_FACTORY_REGISTER("UnlockGameWidget", UnlockGameWidget);
    // Hands over the function itself, so the answer is worked out when it is called, not now.
    Device::setNoAdsInappVisibleAnswer(&isNoAdsOfferVisible);
}
