/*
 * Holds the installed services pointer without owning it; installing also passes it to
 * WidgetServices, so both layers share one object.
 */
#include "model/ModelServices.h"

#include <atomic>

namespace {

std::atomic<ModelServices*> installedModelServices{nullptr};

} // namespace

ModelServices* ModelServices::instance()
{
    return installedModelServices.load(std::memory_order_acquire);
}

void ModelServices::setInstance(ModelServices* services)
{
    installedModelServices.store(services, std::memory_order_release);
    WidgetServices::setInstance(services);
}
