#pragma once

#include "platform/host/OfferWallClient.h"

#include <functional>
#include <memory>
#include <string>

// Makes the offer-wall client of a network: by default the house client, its
// offers read from the bundle's catalogue "ads/house_ads.xml"
// (<HouseAds><Wall name="nativex"><Offer title="..." credit="25"/>...</Wall>).
class OfferWallClients {
public:
    using Maker = std::function<std::unique_ptr<OfferWallClient>(const std::string& network)>;
    // Replaces the default (null restores it).
    static void setMaker(Maker maker);
    // `deviceCredit`: the network credits on the device (redeemed balances).
    static std::unique_ptr<OfferWallClient> make(const std::string& network, bool deviceCredit);
};
