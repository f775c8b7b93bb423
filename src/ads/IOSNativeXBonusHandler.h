#pragma once

#include "ads/OfferWallBonusHandler.h"

// The shop bonus of the "nativex" offer wall (factory name "bonus_nativex").
class IOSNativeXBonusHandler : public OfferWallBonusHandler {
public:
    IOSNativeXBonusHandler() : OfferWallBonusHandler("nativex", "nativex_offer", "NativeX") {}
};
