/*
 * Finds the extra pack that comes with a store product right now, together with the time it ends.
 * A registered pack named in the product's configuration wins; a timed action on the store id
 * counts only when there is none. Nothing here compares the end with the clock.
 */
#include "shop/InAppProduct.h"

#include "bonus/AutoAction.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/Json.h"
#include "screens/ScreenServices.h"
#include "shop/CommodityManager.h"
#include "shop/InAppManager.h"

#include <cstdlib>

std::shared_ptr<BonusPack> InAppProduct::getBonus(int64_t* endTime) const
{
    // Zeroed first, so that an early return never leaves the caller an old end.
    if (endTime != nullptr)
        *endTime = 0;
    if (storeId_.find("inappStarterKit") != std::string::npos && !isStarterKitOfferAvailable())
        return nullptr;
    ScreenServices* services = ScreenServices::instance();
    Config* config = ScreenServices::config();
    CommodityManager* registry = services != nullptr ? services->getCommodityManager() : nullptr;
    if (config == nullptr || registry == nullptr)
        return nullptr;
    Json json(config->getString(key_));
    std::string bonusName = json.get("bonus").asString();
    std::shared_ptr<BonusPack> pack = bonusName.empty() ? nullptr : registry->getBonusPack(bonusName);
    int64_t end = std::strtoll(json.get("bonusEndTime").asString().c_str(), nullptr, 10);
    if (pack == nullptr) {
        // An end configured for an unregistered pack must not pass to the fallback.
        end = 0;
        InAppManager* manager = services->getInAppManager();
        AutoAction* actions = services->getAutoAction();
        const AutoAction::ActionData* action = actions != nullptr ? actions->findAction(storeId_) : nullptr;
        if (manager != nullptr && manager->findProductId(storeId_) && action != nullptr) {
            pack = registry->getBonusPack(storeId_ + "_auto");
            end = action->startTime + actions->getTimeout();
        }
    }
    if (endTime != nullptr)
        *endTime = end;
    return pack;
}
