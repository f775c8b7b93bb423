/*
 * Decides whether the no-ads offer can be shown and applies the answer to the control and its
 * child. The answer is worked out afresh on appearing and on each of the two purchase events, with
 * nothing cached between.
 */
#include "shop/NoAdsInappControl.h"

#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/InAppManager.h"

bool isNoAdsOfferVisible()
{
    Device* device = Device::instance();
    if (device != nullptr && device->getGameTypeName() == "PAID")
        return false;
    Config* config = ScreenServices::config();
    std::string value = config != nullptr ? config->getString("inappNoAds") : std::string();
    if (value.empty())
        return false;
    Json json(value);
    ScreenServices* services = ScreenServices::instance();
    InAppManager* manager = services != nullptr ? services->getInAppManager() : nullptr;
    if (manager == nullptr || !manager->findProductId(json.get("id").asString()))
        return false;
    // config is not null here: without one the value stays empty and the function has already
    // returned.
    return !config->getBool("ad_inapp_bought");
}

void NoAdsInappControl::willAppear()
{
    Widget::willAppear();
    refresh();
    subscribe(kEventInappBuy);
    subscribe(kNoAdsBought);
}

void NoAdsInappControl::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool NoAdsInappControl::onEvent(const Event& event)
{
    if (event.name == kEventInappBuy || event.name == kNoAdsBought)
        refresh();
    return false;
}

void NoAdsInappControl::refresh()
{
    // Without the child, the control's own visibility is left as it is and no content event goes
    // out.
    Widget* offer = findChild("inappNoAds", true);
    if (offer == nullptr)
        return;
    bool visible = isNoAdsOfferVisible();
    offer->setVisible(visible);
    setVisible(visible);
    sendNamedEvent("event_scrollview_content_changed", EventValue(this));
}
