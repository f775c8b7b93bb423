#pragma once

#include "animation/ActionSendEvent.h"

#include <string>

// A step of the shop's icon flights that sends its event once, with neither
// sender nor data, and ends.
class ShopFlightEvent : public ActionSendEvent {
public:
    explicit ShopFlightEvent(const std::string& event);

    void apply(float value) override;
};
