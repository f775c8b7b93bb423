#include "ads/PromoSlotItem.h"

#include "core/Device.h"
#include "core/ServiceHooks.h"

bool PromoSlotItem::isReady() const
{
    ServiceHooks* hooks = ServiceHooks::instance();
    Device* device = Device::instance();
    if (shopIcon.empty() || hooks == nullptr || device == nullptr)
        return false;
    return device->fileExists(hooks->getDocumentsPath(shopIcon));
}
