/*
 * Holds the installed services in one atomic pointer. The release store pairs with the acquire
 * load, so a reader that sees the pointer also sees what was written before its installation.
 */
#include "ui/WidgetServices.h"

#include <atomic>

namespace {

std::atomic<WidgetServices*> installedWidgetServices{nullptr};

} // namespace

WidgetServices* WidgetServices::instance()
{
    return installedWidgetServices.load(std::memory_order_acquire);
}

void WidgetServices::setInstance(WidgetServices* services)
{
    installedWidgetServices.store(services, std::memory_order_release);
    ServiceHooks::setInstance(services);
}

ImageManager* WidgetServices::imageCache()
{
    WidgetServices* services = instance();
    return services != nullptr ? services->getImageManager() : nullptr;
}
