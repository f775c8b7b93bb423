/*
 * Keeps the one installed hooks pointer for the whole process.
 */
#include "core/ServiceHooks.h"

#include <atomic>

namespace {

std::atomic<ServiceHooks*> installedServiceHooks{nullptr};

} // namespace

const std::string& ServiceHooks::getDataRoot() const
{
    // Static, because the caller receives a reference.
    static const std::string none;
    return none;
}

ServiceHooks* ServiceHooks::instance()
{
    // Pairs with the release store in `setInstance`.
    return installedServiceHooks.load(std::memory_order_acquire);
}

void ServiceHooks::setInstance(ServiceHooks* hooks)
{
    installedServiceHooks.store(hooks, std::memory_order_release);
}
