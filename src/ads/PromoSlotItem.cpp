/*
 * Answers an item's questions about its entry and picture, giving 0 or false where something is
 * missing.
 */
#include "ads/PromoSlotItem.h"

#include "ads/PromoEntry.h"
#include "ads/PromoFile.h"
#include "core/Device.h"
#include "core/ServiceHooks.h"

int32_t PromoSlotItem::entryId() const
{
    return entry != nullptr ? entry->getId() : 0;
}

bool PromoSlotItem::isReady() const
{
    ServiceHooks* hooks = ServiceHooks::instance();
    Device* device = Device::instance();
    // The image's own path wins; shopIcon counts only without an image.
    const std::string& path = image != nullptr ? image->getLocalPath() : shopIcon;
    if (path.empty() || hooks == nullptr || device == nullptr)
        return false;
    return device->fileExists(hooks->getDocumentsPath(path));
}
