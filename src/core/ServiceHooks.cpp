#include "core/ServiceHooks.h"

#include <atomic>

namespace {

std::atomic<ServiceHooks*> installedServiceHooks{nullptr};

} // namespace

ServiceHooks* ServiceHooks::instance()
{
    return installedServiceHooks.load(std::memory_order_acquire);
}

void ServiceHooks::setInstance(ServiceHooks* hooks)
{
    installedServiceHooks.store(hooks, std::memory_order_release);
}
