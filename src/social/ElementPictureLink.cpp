/*
 * Builds the link to an element's picture from the device's game id, the current language and the
 * element's name.
 */
#include "social/ElementPictureLink.h"

#include "core/Device.h"
#include "core/StringUtils.h"
#include "resources/Localization.h"

namespace elementpicturelink_detail {

const char* const kPictureServer = "https://pictures.zemble-orin.example";

} // namespace elementpicturelink_detail

// Without a device or localization that part stays empty but its slashes remain, as in
// "/elements//fire.png". A name such as "Hot Water" becomes "hot_water".
std::string makeElementPictureLink(const std::string& elementName)
{
    using namespace elementpicturelink_detail;
    std::string game = Device::instance() != nullptr ? Device::instance()->getShortGameID() : std::string();
    Localization* localization = Localization::instance();
    std::string language = localization != nullptr ? toLower(localization->getLanguage()) : std::string();
    std::string name = toLower(elementName);
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return std::string(kPictureServer) + "/" + game + "/elements/" + language + "/" + name + ".png";
}
