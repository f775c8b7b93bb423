/*
 * Turns a share description in XML into a map of texts per network and posts one of them through
 * the social manager. The message key and the picture format are stored as read and filled in by
 * share, so the texts and the game id are those at the moment of posting.
 */
#include "modes/ShareDataContainer.h"

#include "core/Device.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "online/SharePostLink.h"
#include "screens/ScreenServices.h"
#include "social/ShareInfo.h"
#include "social/SocialManager.h"
#include "core/StringUtils.h"

#include <tinyxml.h>

#include <utility>

ShareDataContainer::ShareDataContainer(const TiXmlElement* share)
{
    if (share == nullptr)
        return;
    for (const TiXmlElement* network = share->FirstChildElement(); network != nullptr;
         network = network->NextSiblingElement()) {
        ShareData data;
        data.desc = xmlText(network->FirstChildElement("Desc"), std::string());
        if (data.desc.empty())
            continue;
        data.pic = xmlText(network->FirstChildElement("Pic"), std::string());
        data.link = xmlText(network->FirstChildElement("Link"), std::string());
        if (data.link.empty())
            data.link = makeSharePostLink();
        // share lowers the requested name the same way, so "Mail" in the data answers a request
        // for "MAIL".
        shareData_[toLower(network->ValueStr())] = std::move(data);
    }
}

ShareDataContainer::~ShareDataContainer() = default;

void ShareDataContainer::share(const std::string& network, SocialCallback callback,
                               const std::string& artifactName) const
{
    if (shareData_.empty())
        return;
    auto found = shareData_.find(toLower(network));
    // The map is sorted, so the fallback is the alphabetically first key, not the first in the
    // XML; the empty check above keeps begin() valid.
    const ShareData& data = found != shareData_.end() ? found->second : shareData_.begin()->second;
    // Both formats come from data: each takes exactly its one text argument.
    ShareInfo info;
    info.network = network;
    info.message = formatText(ScreenServices::text(data.desc), ScreenServices::text(artifactName));
    Device* device = Device::instance();
    info.picture = formatText(data.pic, device != nullptr ? device->getShortGameID() : std::string());
    info.link = data.link;
    info.action = "share";
    SocialManager::instance().post(info, std::move(callback));
}
