#include "core/Factory.h"

im::Factory::Registry& im::Factory::getRegistry()
{
    // Static initialisers may register before main: create on first use, under
    // the one-time guard of a function-local static, and never destroy.
    static Registry* registry = new Registry;
    return *registry;
}

im::Factory::Creator& im::Factory::creatorSlot(const std::string& name)
{
    Registry& registry = getRegistry();
    auto found = registry.find(name);
    if (found == registry.end())
        found = registry.emplace(name, nullptr).first;
    return found->second;
}
