/*
 * Chooses which extra offer is visible from a configuration value, on appearing and again when the
 * light product is bought. Both paths go through updateControls, which hides the candidates, shows
 * the child named by the final key and then announces the change. The purchase subscription lasts
 * from appearing to disappearing.
 */
#include "shop/AdditionalControll.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"

#include <cstdint>
#include <string>

void AdditionalControll::willAppear()
{
    Widget::willAppear();
    updateControls(false);
    subscribe(kEventInappBuy);
}

void AdditionalControll::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool AdditionalControll::onEvent(const Event& event)
{
    if (event.name == kEventInappBuy) {
        Json* purchase = event.data.json();
        if (purchase != nullptr && purchase->get("id").asString() == "inapp_pentagram")
            updateControls(true);
    }
    return false;
}

void AdditionalControll::updateControls(bool afterLightPurchase)
{
    static const char* const kChildren[] = {"add_pentagram_rm", "add_bonuspack_rm", "add_bonuspack"};
    // Hiding all three first clears the previous choice, since a repeated call may pick another
    // child.
    for (const char* name : kChildren)
        if (Widget* child = findChild(name, false))
            child->setVisible(false);
    Config* config = ScreenServices::config();
    std::string key = config != nullptr ? config->getString(cfgkey::social_net_additional_commodity) : std::string();
    if (key == "add_pentagram_rm") {
        // Outside the light editions the light rules do not apply (type 3).
        uint64_t lightType = GameFlow::isLightEdition() ? config->getUInt(cfgkey::initgame_params_light_type) : 3;
        // With light type 1 the key stays until the purchase event passes true; type 3 swaps it at
        // once.
        if (afterLightPurchase || lightType == 3)
            key = "add_bonuspack_rm";
    }
    if (Widget* shown = findChild(key, false))
        shown->setVisible(true);
    sendNamedEvent("event_scrollview_content_changed", EventValue(static_cast<Widget*>(this)));
}
