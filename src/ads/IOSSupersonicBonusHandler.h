#pragma once

#include "ads/OfferWallBonusHandler.h"

// The shop bonus of the "supersonic" offer wall (factory name "bonus_supersonic").
class IOSSupersonicBonusHandler : public OfferWallBonusHandler {
public:
    IOSSupersonicBonusHandler() : OfferWallBonusHandler("supersonic", "supersonic_offer", "Supersonic") {}
};
