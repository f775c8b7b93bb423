#include "ads/OfferWallClients.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "platform/host/HouseOfferWallClient.h"
#include "screens/ScreenServices.h"

#include <tinyxml.h>

namespace {

OfferWallClients::Maker& maker()
{
    static OfferWallClients::Maker value;
    return value;
}

std::vector<HouseOfferWallPanel::Offer> catalogueOffers(const std::string& network)
{
    std::vector<HouseOfferWallPanel::Offer> offers;
    Device* device = Device::instance();
    std::string text;
    if (device == nullptr || !device->readResource(ScreenServices::dataPath("ads/house_ads.xml"), text))
        return offers;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, "ads/house_ads.xml") || document.RootElement() == nullptr)
        return offers;
    for (TiXmlElement* wall = document.RootElement()->FirstChildElement("Wall"); wall != nullptr;
         wall = wall->NextSiblingElement("Wall")) {
        const char* name = wall->Attribute("name");
        if (name == nullptr || network != name)
            continue;
        for (TiXmlElement* offer = wall->FirstChildElement("Offer"); offer != nullptr;
             offer = offer->NextSiblingElement("Offer")) {
            int credit = 0;
            const char* title = offer->Attribute("title");
            if (offer->QueryIntAttribute("credit", &credit) != TIXML_SUCCESS || credit <= 0)
                continue;
            offers.push_back({title != nullptr ? title : "Offer", credit});
        }
    }
    return offers;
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
    return std::make_unique<HouseOfferWallClient>(network, deviceCredit, settings, balances,
                                                  catalogueOffers(network));
}
