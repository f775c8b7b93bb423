/*
 * Decides which client a network's offer wall gets. A maker installed with setMaker comes first
 * and receives only the network's name, not deviceCredit; otherwise a house client is built from
 * paths given by ScreenServices, which are empty strings when there are no services.
 */
#include "ads/OfferWallClients.h"

#include "platform/host/HouseAdCatalogue.h"
#include "platform/host/HouseOfferWallClient.h"
#include "screens/ScreenServices.h"

namespace {

OfferWallClients::Maker& maker()
{
    // Constructed on first use, so setMaker can be called at any point of startup.
    static OfferWallClients::Maker value;
    return value;
}

} // namespace

void OfferWallClients::setMaker(Maker value)
{
    maker() = std::move(value);
}

std::unique_ptr<OfferWallClient> OfferWallClients::make(const std::string& network, bool deviceCredit)
{
    if (maker())
        return maker()(network);
    ScreenServices* services = ScreenServices::instance();
    const std::string settings = services != nullptr ? services->getDocumentsPath("host/house_ads.txt") : "";
    const std::string balances = services != nullptr ? services->getDocumentsPath("host/house_walls.json") : "";
    const HouseAdCatalogue catalogue =
        HouseAdCatalogue::read(services != nullptr ? services->getDataPath("ads/house_ads.xml") : std::string());
    return std::make_unique<HouseOfferWallClient>(network, deviceCredit, settings, balances,
                                                  catalogue.offers(network));
}
