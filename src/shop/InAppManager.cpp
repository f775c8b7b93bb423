#include "shop/InAppManager.h"

#include <atomic>

namespace {

std::atomic<bool> starterKitOffered{false};

} // namespace

InAppProduct* InAppManager::getProduct(const std::string& key)
{
    auto found = products_.find(key);
    return found != products_.end() ? &found->second : nullptr;
}

InAppProduct* InAppManager::getProductById(const std::string& storeId)
{
    if (storeId.empty())
        return nullptr;
    for (auto& entry : products_) {
        if (entry.second.getStoreId() == storeId)
            return &entry.second;
    }
    return nullptr;
}

bool isStarterKitOfferAvailable()
{
    return starterKitOffered.load();
}

void setStarterKitOfferAvailable(bool available)
{
    starterKitOffered.store(available);
}
