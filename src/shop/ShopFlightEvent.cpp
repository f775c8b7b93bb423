/*
 * Marks itself finished before sending, so later apply calls return without sending again.
 */
#include "shop/ShopFlightEvent.h"

#include "core/EventDispatcher.h"

ShopFlightEvent::ShopFlightEvent(const std::string& event)
{
    setEvent(event);
}

void ShopFlightEvent::apply(float)
{
    if (isFinished())
        return;
    setFinished(true);
    sendNamedEvent(getEvent());
}
