/*
 * Builds the link of a shared post from the social page's base address and three device values
 * joined by "_".
 */
#include "online/SharePostLink.h"

#include "core/Device.h"
#include "core/StringUtils.h"

namespace sharepostlink_detail {

const char* const kSocialCanvas = "https://social.zemble-orin.example/app/";

} // namespace sharepostlink_detail

std::string makeSharePostLink()
{
    using namespace sharepostlink_detail;
    Device* device = Device::instance();
    // Without a device there is no post type, and the bare page address is returned.
    if (device == nullptr)
        return std::string(kSocialCanvas);
    return std::string(kSocialCanvas) + "?post_type=" + device->getShortGameID() + "_" + toLower(device->getPlatform()) +
           "_" + toLower(device->getGameTypeName());
}
