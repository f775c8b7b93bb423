/*
 * Tells whether a full-screen promotion can be shown by looking for its pictures on disk at each
 * call, so the answer can change during the game.
 */
#include "ads/FullscreenPromoItem.h"

#include "ads/PromoEntry.h"
#include "ads/PromoFile.h"
#include "core/Device.h"
#include "core/ServiceHooks.h"

namespace {

bool isStored(const PromoFile* file)
{
    ServiceHooks* hooks = ServiceHooks::instance();
    Device* device = Device::instance();
    // A picture that is not named counts as not stored.
    if (file == nullptr || hooks == nullptr || device == nullptr)
        return false;
    return device->fileExists(hooks->getDocumentsPath(file->getLocalPath()));
}

} // namespace

int32_t FullscreenPromoItem::entryId() const
{
    return entry != nullptr ? entry->getId() : 0;
}

bool FullscreenPromoItem::isReady() const
{
    return isStored(backgroundImage) && isStored(logoImage);
}
