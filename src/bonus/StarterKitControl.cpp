/*
 * Swaps a widget's children between the starter kit's and the usual ones, depending on whether the
 * offer is available. The choice is made on appearing and after each purchase event, and the
 * widget listens only while it is shown.
 */
#include "bonus/StarterKitControl.h"

#include "core/Config.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "screens/ScreenServices.h"
#include "shop/InAppManager.h"

void StarterKitControl::willAppear()
{
    Widget::willAppear();
    refresh();
    subscribe("event_inapp_buy");
}

void StarterKitControl::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool StarterKitControl::onEvent(const Event& event)
{
    if (event.name == "event_inapp_buy")
        refresh();
    return false;
}

void StarterKitControl::refresh()
{
    Widget* kit = findChild(kKitChild, true);
    // Without the kit's child the others keep their visibility and no event is sent.
    if (kit == nullptr)
        return;
    const bool available = isStarterKitOfferAvailable();
    kit->setVisible(available);
    for (Widget* child : getChildren())
        if (child != kit)
            child->setConditionVisible(!available);
    sendNamedEvent("event_scrollview_content_changed", EventValue(static_cast<Widget*>(this)));
}

bool markStarterKitBought()
{
    if (Config* config = ScreenServices::config()) {
        config->setBool("social_net_starter_kit_bought", true);
        config->setBool("inapp_made", true);
    }
    // True even when there was no configuration to write to.
    return true;
}
